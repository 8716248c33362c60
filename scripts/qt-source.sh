#!/usr/bin/env bash
# Unpacks Debian's source of the installed qtbase (the qt6-base source package of exactly the
# version of qt6-base-dev) into WORK/src, for the Qt builds of other platforms:
#   bash scripts/qt-source.sh WORK
# The source comes through a private source list in WORK/apt, so the system's apt configuration
# stays as it is.
set -euo pipefail
work="$1"
host_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
echo "Fetching the source of qt6-base $host_version" >&2
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$apt_dir/cache/archives/partial"
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    sort -u | sed 's/^/deb-src /' >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
apt-get "${apt_opts[@]}" update -qq
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only -qq "qt6-base=$host_version")
(cd "$work" && dpkg-source --no-check -x ./*.dsc src >/dev/null)
