#pragma once
#include <QString>

// Where the program keeps what only its own user may reach (the single-copy
// guard's socket and lock): a folder no other user can write into, so no
// one else can put a name there first.
namespace privateFolder {

// Whether the path is a real folder (not a link) of this user's own that
// neither his group nor others may enter or write.
bool isPrivate(const QString &path);

// The user's runtime folder when it is private; otherwise `fallback`, made
// with mode 0700 when missing and then checked the same way. Empty when
// neither is private: another user made the fallback first, or it lets
// others in.
QString choose(const QString &runtimeFolder, const QString &fallback);

// choose() with XDG_RUNTIME_DIR and "/tmp/tenvora-<user id>". The fallback
// is not under the temporary folder of TMPDIR, which another start of the
// same user may set otherwise.
QString forThisUser();

} // namespace privateFolder
