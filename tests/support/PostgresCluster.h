#pragma once

#include <filesystem>
#include <string>

struct pg_conn;

namespace vorlane {

/// A throw-away PostgreSQL cluster on 127.0.0.1, for the tests of the store that several servers share.
class PostgresCluster {
public:
    /// Starts one in a new temporary folder (`initdb`, a free port, as an ordinary user when this is root) and writes
    /// its URL and folder into `note`. Throws when it does not come up. Without `durable` nothing waits for the disk.
    static void Start(const std::filesystem::path& note, bool durable = false);
    /// Stops the one that `note` tells of, removes its folder and the note; nothing when there is no note.
    static void Stop(const std::filesystem::path& note);

    /// The cluster of this test program: the one whose note VORLANE_TEST_POSTGRES names, which CTest starts once for
    /// all the program's tests, or else one started on first use and stopped when the program ends.
    static PostgresCluster& Shared();

    /// A new empty schema, with a user of its own, which are dropped with this object.
    class Schema {
    public:
        explicit Schema(PostgresCluster& cluster);
        Schema(const Schema&) = delete;
        ~Schema();
        /// What a store is opened with: the schema, as its user.
        const std::string& Url() const { return url; }
        /// The schema's name, which is its owner's too.
        const std::string& Name() const { return name; }
        /// The schema outlives this object, and goes with the cluster.
        void Keep() { kept = true; }

        /// The database goes away for this schema's user: every connection is ended, and new ones are refused.
        void CutOff() const;
        /// It comes back.
        void Restore() const;

    private:
        PostgresCluster& cluster;
        std::string name;
        std::string url;
        bool kept = false;
    };

    /// Runs SQL of the tests' own as the cluster's superuser, and gives the first value of its result.
    std::string Run(const std::string& sql) const;

    /// A connection of the tests' own as the superuser that stays open: a lock that it takes is held until it lets
    /// it go or the connection ends with this object.
    class Session {
    public:
        explicit Session(const PostgresCluster& cluster);
        Session(const Session&) = delete;
        ~Session();
        /// As PostgresCluster::Run, on this connection.
        std::string Run(const std::string& sql) const;

    private:
        ::pg_conn* connection;
    };
    /// The superuser's URL of the cluster's database.
    const std::string& Url() const { return url; }

    ~PostgresCluster();

private:
    explicit PostgresCluster(std::filesystem::path note, bool owned);

    std::filesystem::path note;
    bool owned;
    std::string url;
};

}  // namespace vorlane
