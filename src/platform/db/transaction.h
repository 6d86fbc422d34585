#pragma once

class Connection;

// Groups statements so that they land together or not at all: a transaction
// that is not committed is rolled back when it goes out of scope. Inside a
// transaction already running on the connection it becomes a savepoint of
// that transaction, so units of work can be combined into larger ones.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &connection_;
    bool nested_ = false;
    bool open_ = true;
};
