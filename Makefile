# A plain build of the x86-64 engine alone, for test frameworks that build with
# `make -j EXE=PATH [CXX=COMPILER]` and then run `PATH bench`. The CMake build (see README) is
# the main one: it also builds tavrik32, perft, bench and the tests, and installs and packages.
EXE ?= tavrik64
# Objects apart per compiler: the link-time objects of one cannot be linked by another.
empty :=
space := $(empty) $(empty)
OBJ_DIR ?= build-make/$(subst $(space),_,$(notdir $(CXX)))
# The same flags as the CMake release build: link-time optimisation, no position-independent code.
OPT_FLAGS ?= -O3 -DNDEBUG -flto=auto
WARN_FLAGS = -Wall -Wextra
LINK_FLAGS = -no-pie -static-libstdc++ -static-libgcc

SOURCES := $(filter-out platform/os_windows.cpp platform/os_wasm.cpp, \
             $(wildcard platform/*.cpp board/*.cpp uci/*.cpp search/*.cpp eval/*.cpp diag/*.cpp))
OBJECTS := $(SOURCES:%.cpp=$(OBJ_DIR)/%.o)
# The release number comes from CMakeLists.txt's project() line, as in the CMake build.
VERSION_HEADER := $(OBJ_DIR)/generated/tavrik_version.h

.PHONY: all clean help
all: $(EXE)

$(EXE): $(OBJECTS)
	@mkdir -p $(dir $@)
	$(CXX) $(OPT_FLAGS) $(LDFLAGS) $(LINK_FLAGS) -o $@ $^

$(OBJ_DIR)/%.o: %.cpp | $(VERSION_HEADER)
	@mkdir -p $(dir $@)
	$(CXX) -std=c++20 $(OPT_FLAGS) -fno-pie $(WARN_FLAGS) $(CXXFLAGS) -I. -I$(OBJ_DIR)/generated -MMD -MP -c -o $@ $<

$(VERSION_HEADER): CMakeLists.txt cmake/tavrik_version.h.in
	@mkdir -p $(dir $@)
	sed "s/@PROJECT_VERSION@/$$(sed -n 's/^project(tavrik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)/" \
	  cmake/tavrik_version.h.in >$@

-include $(OBJECTS:.o=.d)

clean:
	rm -rf build-make $(OBJ_DIR) $(EXE)

help:
	@echo "make [EXE=PATH] [CXX=COMPILER]   build the x86-64 engine (default ./tavrik64)"
	@echo "make clean                       remove it and its objects"
	@echo "Everything else builds with CMake; see README.md."
