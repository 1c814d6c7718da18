// The suite of the core and the companion (doctest): run with --help for its options.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>
