# VELMORA desktop client: `make run` and `make test` are the whole set-up.
# Both install what is missing (Debian packages, npm packages) first.

SHELL := /bin/bash
SERVICE_PORT ?= 8787
# The service base URL is one build setting for both halves.
VELMORA_API_BASE_URL ?= http://127.0.0.1:$(SERVICE_PORT)/api/v1
export VELMORA_API_BASE_URL
# Local builds target the loopback stand-in, so the desktop build may use it.
VELMORA_ALLOW_LOCAL_API ?= true
export VELMORA_ALLOW_LOCAL_API
BUILD_DIR ?= build/desktop
JOBS ?= $(shell nproc)
# Workers for the stand-in's own test files beside the display tests, which keep about two processors busy.
SERVICE_WORKERS ?= $(shell n=$$(nproc); echo $$(( n > 3 ? n - 2 : 1 )))
# Compiler warnings are errors in `make test` (what CI runs). Other targets keep
# what the build folder was configured with (off in a fresh one), so switching
# between `make test` and `make run` never rebuilds everything; VELMORA_WERROR=ON
# or OFF sets it for any target.
VELMORA_WERROR ?=

APT_PACKAGES := cmake ninja-build g++ make pkg-config git libwebkit2gtk-4.1-dev libcurl4-openssl-dev libx11-dev libxtst-dev \
  nlohmann-json3-dev libbrotli-dev libssl-dev libgtest-dev libgmock-dev xvfb xauth \
  webkit2gtk-driver chromium chromium-headless-shell clang libclang-rt-14-dev clang-format clang-tidy

.PHONY: all deps apt-deps npm-deps web desktop-configure client desktop run test lint desktop-and-lint \
  test-web test-desktop test-fuzz \
  test-e2e test-fuzz-and-e2e clean

all: desktop

deps: apt-deps npm-deps

apt-deps:
	@missing=$$(for p in $(APT_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if ! command -v node >/dev/null; then missing="$$missing nodejs npm"; fi; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
	fi

npm-deps: node_modules/.package-lock.json

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

# The web build runs only when one of its inputs or settings changed since the
# last one: its sources, its build configuration, the packages, and the
# settings it is built with (a stamp named after them).
WEB_INPUTS := $(shell find src public web-build -type f 2>/dev/null) index.html vite.config.ts tsconfig.json \
  package.json package-lock.json
WEB_SETTINGS := build/web-settings-$(shell printf '%s|%s' '$(VELMORA_API_BASE_URL)' '$(VELMORA_ALLOW_LOCAL_API)' | sha1sum | cut -c1-12)

$(WEB_SETTINGS):
	@mkdir -p build && rm -f build/web-settings-* && touch $@

# TypeScript 7, the native compiler. It is installed as @typescript/native, since
# `typescript` is TypeScript 6's API that ESLint's TypeScript parser needs (see
# eslint.config.js); named by path so that no other package's `tsc` stands in.
TSC := node_modules/@typescript/native/bin/tsc

# What `npm run build` does, with the type check beside the bundling instead of
# before it (neither needs the other's output); a failed check removes the
# fresh index.html, so the next run checks again.
dist-windows/index.html: $(WEB_INPUTS) $(WEB_SETTINGS) node_modules/.package-lock.json
	@$(TSC) -p tsconfig.json --noEmit & check=$$!; status=0; \
	npx vite build || status=$$?; \
	wait $$check || { echo "The type check failed."; status=1; }; \
	if [ $$status -ne 0 ]; then rm -f $@; exit $$status; fi
	@touch $@

web: npm-deps dist-windows/index.html

# The web build runs first: its output is compiled into the executable.
desktop-configure: web
	cmake -S desktop -B $(BUILD_DIR) $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-G Ninja) \
	  -DVELMORA_API_BASE_URL=$(VELMORA_API_BASE_URL) \
	  $(if $(VELMORA_WERROR),-DVELMORA_WARNINGS_AS_ERRORS=$(VELMORA_WERROR)) >/dev/null

# The client alone (what `make run` needs); `desktop` adds every test program.
client: desktop-configure
	cmake --build $(BUILD_DIR) -j$(JOBS) --target velmora

DESKTOP_BUILD = cmake --build $(BUILD_DIR) -j$(JOBS)
desktop: desktop-configure
	$(DESKTOP_BUILD)

run: deps client
	@./scripts/run-client.sh $(BUILD_DIR)/src/velmora $(SERVICE_PORT)

# The phases of `make test` in order, as target:label (underscores print as
# spaces). Each phase's wall time and processor time (user and system, its
# child processes included) are printed at the end, also when one fails, which
# ends the run there: the processor time shows what a phase costs on a busy
# machine, where wall times say little. It leaves out processes that outlive
# their parent (Chromium's renderers): bench/e2e/treeCpu.py counts those too.
TEST_PHASES := deps:install test-web:web_unit_tests desktop-and-lint:desktop_build_and_lint \
  test-desktop-and-service:desktop_and_stand-in_tests test-fuzz-and-e2e:fuzz_and_end-to-end
test:
	@mkdir -p build; status=0; times=(); all=$$(date +%s); cpu_all=0; TIMEFORMAT='%U %S'; \
	for phase in $(TEST_PHASES); do \
	  target=$${phase%%:*}; label=$${phase#*:}; label=$${label//_/ }; start=$$(date +%s); \
	  { time $(MAKE) $$target VELMORA_WERROR=$(or $(VELMORA_WERROR),ON) 2>&3 || status=$$?; } 3>&2 2>build/phase-cpu; \
	  cpu=$$(awk '{ printf "%d", $$1 + $$2 }' build/phase-cpu); cpu_all=$$(( cpu_all + cpu )); \
	  times+=("$$(printf '  %-42s %6d s %8d s' "$$label" $$(( $$(date +%s) - start )) $$cpu)$$([ $$status -eq 0 ] || echo '  FAILED')"); \
	  [ $$status -eq 0 ] || break; \
	done; \
	printf '\nmake test phases:%34s   %8s\n' wall processor; printf '%s\n' "$${times[@]}"; \
	printf '  %-42s %6d s %8d s\n' total $$(( $$(date +%s) - all )) $$cpu_all; \
	exit $$status

test-web: npm-deps
	npx vitest run

# The code checks, check-only: ESLint, Prettier, and tsc over the web code and
# over the JavaScript; clang-format and clang-tidy over the C++ of desktop/ (see
# scripts/lint.mjs). LINT_DIRS limits them to some folders or files, e.g.
# `make lint LINT_DIRS="bench e2e"`; empty is all. clang-tidy reads the
# compilation database of the desktop build: a build folder without one is
# configured first.
LINT_DIRS ?=
LINT_CPP := $(if $(LINT_DIRS),$(filter desktop desktop/% . ./,$(LINT_DIRS)),desktop)
lint: npm-deps $(if $(LINT_CPP),$(BUILD_DIR)/compile_commands.json)
	@BUILD_DIR=$(BUILD_DIR) node scripts/lint.mjs $(LINT_DIRS)

$(BUILD_DIR)/compile_commands.json:
	@$(MAKE) --no-print-directory desktop-configure

# The code checks add a little to the compilers' load rather than a phase of
# their own, and nothing timed runs beside them; all must pass. The compilers
# use every processor, so each check keeps to one run (the least work in all)
# and starts at once; but clang-tidy, which reads the compilation database,
# starts once the build folder is configured and runs beside the compilers
# (a translation unit that passed and has not changed since is not checked again).
desktop-and-lint: npm-deps
	@mkdir -p build; rm -f build/clang-tidy-run.log; \
	LINT_THREADS=1 node scripts/lint.mjs --no-tidy > build/lint-run.log 2>&1 & lint=$$!; \
	status=0; $(MAKE) --no-print-directory desktop-configure || status=$$?; \
	if [ $$status -eq 0 ]; then \
	  BUILD_DIR=$(BUILD_DIR) node scripts/clang-tidy.mjs > build/clang-tidy-run.log 2>&1 & tidy=$$!; \
	  $(DESKTOP_BUILD) || status=$$?; \
	  wait $$tidy || status=1; \
	fi; \
	wait $$lint || status=1; \
	echo "── lint"; cat build/lint-run.log build/clang-tidy-run.log 2>/dev/null; exit $$status

# libFuzzer targets (clang) on the committed corpus, a few seconds each; new
# inputs go to build/fuzz/work, never into the committed corpus.
FUZZ_SECONDS ?= 10
FUZZ_TARGETS := url_pattern command_args command_router deep_link
test-fuzz:
	cmake -S desktop/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build build/fuzz
	@set -o pipefail; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/work/$$t && \
	  ./build/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=2048 -print_final_stats=0 \
	    build/fuzz/work/$$t desktop/fuzz/corpus/$$t 2>&1 | tail -1 || exit 1; \
	done

# The fuzz targets use one processor each while the end-to-end files wait on
# browsers and the shell, so the two run side by side; both must pass. The
# stand-in's own test files ran in the phase before.
test-fuzz-and-e2e:
	@$(MAKE) --no-print-directory test-fuzz > build/fuzz-run.log 2>&1 & fuzz=$$!; \
	status=0; $(MAKE) --no-print-directory test-e2e E2E_FILES="$(PAGE_TEST_FILES)" || status=$$?; \
	wait $$fuzz || { echo "fuzz: FAILED"; status=1; }; \
	echo "── fuzz"; cat build/fuzz-run.log; exit $$status

test-desktop:
	cd $(BUILD_DIR) && ctest -LE gui --output-on-failure -j$(JOBS)
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest -L gui --output-on-failure

# The shell's display tests run one at a time and leave most processors idle;
# the stand-in's own test files (no browser, no display) fill them meanwhile.
# Both must pass; the stand-in files' report follows the desktop tests'.
SERVICE_TEST_FILES := $(wildcard local-service/tests/*.test.mjs)
PAGE_TEST_FILES := $(wildcard e2e/tests/*.test.mjs)
test-desktop-and-service: npm-deps
	@mkdir -p build; node e2e/run.mjs --workers $(SERVICE_WORKERS) $(SERVICE_TEST_FILES) > build/service-run.log 2>&1 & service=$$!; \
	status=0; $(MAKE) --no-print-directory test-desktop || status=$$?; \
	wait $$service || { echo "stand-in tests: FAILED"; status=1; }; \
	echo "── stand-in tests"; cat build/service-run.log; exit $$status

# End-to-end files run in parallel workers, each with its own stand-in;
# E2E_WORKERS sets how many (default: half the processors).
E2E_WORKERS ?=
# E2E_FILES limits the run to some files; empty is every file.
E2E_FILES ?=
test-e2e: npm-deps
	@if [ -f e2e/run.mjs ]; then node e2e/run.mjs $(if $(E2E_WORKERS),--workers $(E2E_WORKERS)) $(E2E_FILES); fi

clean:
	rm -rf build dist-windows
