# The two commands of the README: `make play` and `make test`.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
CMAKE    ?= cmake

.PHONY: all deps play build test test-sanitize bench fuzz install clean pictures

all: build

build:
	@bash scripts/deps.sh build
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/parvona

test:
	@bash scripts/deps.sh build test
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-sanitize:
	@bash scripts/deps.sh build test
	$(CMAKE) -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DPARVONA_SANITIZE=ON -DPARVONA_BENCH=OFF
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 900 -LE slow

# The GIF decoder under libFuzzer for a bounded time (FUZZ_SECONDS).
FUZZ         ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/deps.sh fuzz
	bash tests/fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

# Redraws the pictures that the source tree carries (commit the result).
pictures:
	@bash scripts/deps.sh build
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target parvona_draw
	$(BUILD)/bin/parvona_draw src/assets/builtin src/assets/drive_c/parvona

clean:
	rm -rf $(BUILD) $(ASAN) build-bench build-fuzz
