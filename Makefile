# Crate Hauler: the two commands a newcomer needs are `make play` and `make test`.
BUILD_DIR ?= build
SAN_DIR   ?= build-sanitize
TSAN_DIR  ?= build-tsan
# The test programs that run work on other threads (the network thread, the ad kits, and
# what waits on them); `make test-tsan` builds and runs them under ThreadSanitizer.
TSAN_TESTS ?= test_net test_ads_config test_adkits test_ads_mediation test_promo test_ads_chaos
# Programs of which only the cases with a thread of their own run under ThreadSanitizer, as
# program:filter (the art disk cache's read-ahead thread).
TSAN_FILTERED ?= test_game:ArtDiskCacheTest.*
BENCH_DIR ?= build-bench
FUZZ_DIR  ?= build-fuzz
# Seconds of fuzzing per target; .ci/run uses a short run.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
JOBS      ?= $(shell nproc)
GEN       := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# ccache, when the machine has it, makes the second and later builds of a tree
# (and of its sanitizer copies) take seconds; paths are kept relative to the
# checkout so that two clones share one cache.
ifneq ($(shell command -v ccache 2>/dev/null),)
GEN       += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR ?= $(CURDIR)
endif

# Warnings stop the build only where asked (CI: WERROR=ON); a newcomer's newer
# compiler may warn where ours does not, and `make play` must still work.
WERROR    ?= OFF
GEN       += -DCRATE_WERROR=$(WERROR)

.PHONY: all deps build play test test-sanitize test-tsan bench lint fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD_DIR)/crate-hauler

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRATE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS)

# Formatting and the .clang-tidy checks; needs only a configured build tree.
lint: deps
	@cmake -S . -B $(BUILD_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@bash scripts/lint.sh $(BUILD_DIR) $(JOBS)

# The threaded tests built with ThreadSanitizer.
test-tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRATE_TSAN=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS) $(foreach f,$(TSAN_FILTERED),$(firstword $(subst :, ,$(f))))
	@for t in $(TSAN_TESTS); do echo "== $$t"; \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/$$t --gtest_brief=1 || exit 1; done
	@for f in $(TSAN_FILTERED); do t=$${f%%:*}; echo "== $$t ($${f#*:})"; \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_DIR)/tests/$$t --gtest_brief=1 \
	    --gtest_filter="$${f#*:}" || exit 1; done

bench: deps
	@cmake -S . -B $(BENCH_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DCRATE_BENCH=ON -DCRATE_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@bash scripts/bench.sh $(BENCH_DIR)

# Every libFuzzer target of fuzz/ (clang, with ASan and UBSan) for
# FUZZ_SECONDS each. New inputs go to $(FUZZ_DIR)/corpus/<target>; the
# regression inputs kept in fuzz/corpus/<target> are run first, every time.
fuzz: deps
	@cmake -S fuzz -B $(FUZZ_DIR) $(GEN) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t; \
	  echo "== $$t: $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=65536 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t >$(FUZZ_DIR)/$$t.log 2>&1; \
	  rc=$$?; grep -E '^stat::number_of_executed_units' $(FUZZ_DIR)/$$t.log; \
	  if [ $$rc -ne 0 ]; then tail -n 40 $(FUZZ_DIR)/$$t.log; exit 1; fi; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(TSAN_DIR) $(BENCH_DIR) $(FUZZ_DIR)
