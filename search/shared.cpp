/*
 * Defines the one record all search threads share, and the main thread's state.
 */
#include "search/shared.h"

#include "search/thread.h"

Shared_Search shared;
Search_Thread main_thread;
