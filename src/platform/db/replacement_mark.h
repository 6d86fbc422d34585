#pragma once
#include <QString>

// Says to every program using a database file that the file is being
// replaced (a copy put in its place) while the mark is held. The mark is
// a file beside the database, "<file>.正在恢复", locked by the program that
// replaces; a mark left by a program that ended holds no lock and says
// nothing, so it never has to be cleared by hand.
class ReplacementMark {
public:
    // Takes the mark; throws DbError when the mark cannot be made (the
    // folder cannot be written).
    explicit ReplacementMark(const QString &databasePath);
    ~ReplacementMark();
    ReplacementMark(const ReplacementMark &) = delete;
    ReplacementMark &operator=(const ReplacementMark &) = delete;

    // True while another program holds the mark of the database file; the
    // marks this program holds are its own work, not in its way.
    static bool underWay(const QString &databasePath);

private:
    QString path_;
    int handle_ = -1;
};
