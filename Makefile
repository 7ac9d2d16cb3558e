# The two commands of the README. Everything else is plain CMake presets.
JOBS ?= $(shell nproc)

.PHONY: all bootstrap build test demo clean

all: build

bootstrap:
	@./scripts/bootstrap

build: bootstrap
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

test: build
	@ctest --preset default -j $(JOBS)

demo: build
	@./build/src/app/tools/karvo-demo-image build/demo
	@./build/src/app/karvo --data-dir build/demo/data --drive build/demo/demo.cue

clean:
	@rm -rf build build-asan build-fuzz
