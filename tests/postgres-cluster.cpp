// Starts or stops the throw-away PostgreSQL cluster that CTest shares between the tests of one program, or makes a
// new empty schema in it, with a user of its own, and prints the URL that a store is opened with:
//
//     postgres-cluster start|stop|schema NOTE
//
// NOTE is where its URL and folder are written, which the tests find in VORLANE_TEST_POSTGRES. A schema goes with
// the cluster.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "support/PostgresCluster.h"

int main(int argc, char** argv) {
    const std::string_view command = argc == 3 ? argv[1] : "";
    if (command != "start" && command != "stop" && command != "schema") {
        std::fputs("usage: postgres-cluster start|stop|schema NOTE\n", stderr);
        return 2;
    }
    try {
        if (command == "start") {
            vorlane::PostgresCluster::Start(argv[2]);
        } else if (command == "schema") {
            setenv("VORLANE_TEST_POSTGRES", argv[2], 1);
            vorlane::PostgresCluster::Schema schema(vorlane::PostgresCluster::Shared());
            schema.Keep();
            std::puts(schema.Url().c_str());
        } else {
            vorlane::PostgresCluster::Stop(argv[2]);
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "postgres-cluster: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
