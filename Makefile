# The two commands of the README: `make play` and `make test`.
# Each build is configured from its preset in CMakePresets.json, in the
# folder named here (a preset's own folder when these are left alone).
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
CMAKE    ?= cmake
BENCH    ?= build-bench
# ON (CI sets it) makes a tool that a test suite needs a configure error when
# it is missing, instead of a warning and a suite left out.
PARVONA_REQUIRE_TEST_TOOLS ?= OFF

.PHONY: all play build test test-sanitize test-debian13 test-debian14 bench fuzz clean pictures deb

all: build

build:
	@bash scripts/deps.sh build
	$(CMAKE) --preset default -B $(BUILD)
	$(CMAKE) --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/parvona

test:
	@bash scripts/deps.sh build test
	$(CMAKE) --preset default -B $(BUILD) -DPARVONA_REQUIRE_TEST_TOOLS=$(PARVONA_REQUIRE_TEST_TOOLS)
	$(CMAKE) --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-sanitize:
	@bash scripts/deps.sh build test sanitize
	$(CMAKE) --preset sanitizer -B $(ASAN) -DPARVONA_REQUIRE_TEST_TOOLS=$(PARVONA_REQUIRE_TEST_TOOLS)
	$(CMAKE) --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 900 -LE slow

# The GIF decoder under libFuzzer with the sanitizers for a bounded time
# (FUZZ_SECONDS).
FUZZ         ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/deps.sh fuzz
	$(CMAKE) --preset fuzz -B $(FUZZ)
	$(CMAKE) --build $(FUZZ) -j $(JOBS) --target parvona_gif_fuzzer parvona_fuzz_seeds
	bash tests/fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

# Redraws the pictures that the source tree carries (commit the result): the
# ones that carry words in English and again, into src/assets/builtin/<language>,
# with the words of each translations/parvona_<language>.ts.
pictures:
	@bash scripts/deps.sh build
	$(CMAKE) --preset default -B $(BUILD)
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target parvona_draw
	$(BUILD)/bin/parvona_draw src/assets/builtin src/assets/drive_c/parvona translations

# Release build of the benchmarks; the in-process ones write JSON that the
# whole-program driver folds into its one table.
bench:
	@bash scripts/deps.sh build bench
	$(CMAKE) --preset bench -B $(BENCH)
	$(CMAKE) --build $(BENCH) -j $(JOBS)
	$(BENCH)/bin/parvona_bench_game --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BENCH)/game_bench.json --benchmark_out_format=json > $(BENCH)/game_bench.txt 2>&1
	$(BENCH)/bin/parvona_bench_picture --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BENCH)/picture_bench.json --benchmark_out_format=json > $(BENCH)/picture_bench.txt 2>&1
	$(BENCH)/bin/parvona_bench_translation --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BENCH)/translation_bench.json --benchmark_out_format=json > $(BENCH)/translation_bench.txt 2>&1
	$(BENCH)/bin/parvona_bench_start --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BENCH)/start_bench.json --benchmark_out_format=json > $(BENCH)/start_bench.txt 2>&1
	@grep -E 'median' $(BENCH)/start_bench.txt
	$(BENCH)/bin/parvona_bench_whole --parvona $(BENCH)/bin/parvona --floor $(BENCH)/bin/parvona_floor \
		--gbench $(BENCH)/game_bench.json --gbench $(BENCH)/picture_bench.json \
		--gbench $(BENCH)/translation_bench.json --logs $(BENCH)

# The Debian package, in Release with Debian's hardening flags (the preset
# takes them from the CPPFLAGS, CXXFLAGS and LDFLAGS that dpkg-buildflags
# exports), laid out as Debian's policy asks of games; the one .deb is left
# in $(DEB).
DEB ?= build-deb
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb:
	@bash scripts/deps.sh build package
	rm -f $(DEB)/parvona_*.deb
	eval "$$(dpkg-buildflags --export=sh)" && $(CMAKE) --preset deb -B $(DEB)
	$(CMAKE) --build $(DEB) -j $(JOBS)
	cd $(DEB) && cpack -G DEB

# make test, make deb and the package check again in a Debian 13 or Debian 14
# (testing) system made afresh with mmdebstrap, in namespaces of its own
# (scripts/debian.sh).
test-debian13 test-debian14: test-debian%:
	@bash scripts/deps.sh debian
	JOBS=$(JOBS) bash scripts/debian.sh $*

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH) $(FUZZ) $(DEB)
