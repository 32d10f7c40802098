// Starts or stops the throw-away PostgreSQL cluster that CTest shares between the tests of one program:
//
//     postgres-cluster start|stop NOTE
//
// NOTE is where its URL and folder are written, which the tests find in VORLANE_TEST_POSTGRES.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "support/PostgresCluster.h"

int main(int argc, char** argv) {
    const std::string_view command = argc == 3 ? argv[1] : "";
    if (command != "start" && command != "stop") {
        std::fputs("usage: postgres-cluster start|stop NOTE\n", stderr);
        return 2;
    }
    try {
        if (command == "start") {
            vorlane::PostgresCluster::Start(argv[2]);
        } else {
            vorlane::PostgresCluster::Stop(argv[2]);
        }
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "postgres-cluster: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
