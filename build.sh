#!/usr/bin/env bash
# One command for every set-up step on a fresh Debian machine.
#   bash build.sh run     install what is missing, build, start ponvik in the current directory
#   bash build.sh test    install what is missing, build, run the whole test suite
#   bash build.sh asan    the test suite once more, built with ASan and UBSan
# Warnings stop the build only when PONVIK_WERROR=ON is in the environment (CI sets it).
set -euo pipefail
# ponvik keeps its settings and work log in its working directory: the caller's.
caller=$PWD
cd "$(dirname "$0")"
root=$PWD

# locales brings the locale sources from which a test compiles ru_RU, a decimal-comma locale.
packages=(g++ cmake ninja-build pkg-config libgtk2.0-dev libxml2-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool fonts-dejavu-core locales)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() { # build <dir> [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DPONVIK_WERROR="${PONVIK_WERROR:-OFF}" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

jobs=$(( $(nproc) > 1 ? $(nproc) : 2 ))

case "${1:-}" in
  run)
    install_missing
    build build
    if [ -z "${DISPLAY:-}" ]; then
      echo "ponvik is built ($root/build/app/ponvik) but there is no display (DISPLAY is not set) to show it on." >&2
      exit 1
    fi
    cd "$caller"
    exec "$root/build/app/ponvik"
    ;;
  test)
    install_missing
    build build
    ctest --test-dir build --output-on-failure -j"$jobs"
    ;;
  asan)
    install_missing
    build build-asan -DPONVIK_SANITIZE=ON -DPONVIK_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build-asan --output-on-failure -j"$jobs"
    ;;
  *)
    echo "usage: bash build.sh run|test|asan" >&2
    exit 2
    ;;
esac
