# Sourced by the demo, the tests, the screenshots and the package: the one build they share, in
# one folder with one configuration, so that running them one after another compiles each
# source once. SKELVANE_BUILD_DIR chooses another folder.
#
# The configuration: optimised with debugging symbols (the package strips them), warnings as
# errors, the tests included. Installing builds nothing of its own: the package builds what it
# installs, not the tests.
build=${SKELVANE_BUILD_DIR:-build}

configure_shared_build() {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKELVANE_WERROR=ON -DSKELVANE_BUILD_TESTS=ON \
        -DSKELVANE_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
}
