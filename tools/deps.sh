#!/usr/bin/env bash
# Installs what the project builds and tests with, from Debian's packages.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config git \
  libtinyxml2-dev libminizip-dev zlib1g-dev libutfcpp-dev \
  liblua5.4-dev libpugixml-dev libsqlite3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev locales \
  openjdk-17-jdk-headless strace
