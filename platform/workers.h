// Worker threads that wait between jobs, for the search's helpers. They are made when their
// number is set, between searches: starting a search starts no thread.
#pragma once

constexpr int max_workers = 255;

// Ends the workers there are (after their jobs) and makes count new ones, at most max_workers.
// Where the program has no threads (the single-threaded web build) there are none.
void Os_Workers_Resize(int count);
int Os_Workers();
// Every worker runs job(index), index 1 to the count, once; returns at once.
void Os_Workers_Run(void (*job)(int index));
// Returns once every worker has finished its job.
void Os_Workers_Wait();
// Processor time of the calling thread: what the main thread's clock counts while helpers
// spend the process's time beside it.
long long Os_Thread_Microseconds();
