#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package from this checkout into a fresh virtual environment with the one
# command a user runs offline (pip install --no-build-isolation ./python), and runs its
# tests there.  A fresh environment lacks wheel, which that command needs: it comes from
# the .whl that Debian's python3-wheel-whl ships.
#
# usage: python/check_package.sh [PYTHON]      (default python3)
set -euo pipefail
python="${1:-python3}"
package="$(cd "$(dirname "$0")" && pwd)"

venv="$(mktemp -d "${TMPDIR:-/tmp}/xnprep-venv-XXXXXX")"
trap 'rm -rf "$venv"' EXIT
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet /usr/share/python-wheels/wheel-*.whl
"$venv/bin/pip" install --quiet --no-build-isolation "$package"

# From the environment's folder, so that the tests import the installed package and not
# the sources in python/xnprep.
cd "$venv"
"$venv/bin/python" -m unittest discover --start-directory "$package/tests" --verbose
