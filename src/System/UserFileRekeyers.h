#pragma once

#include <QByteArray>

#include <functional>

// The users' folder sits above this one; start-up hands down how it re-keys its files. GUI thread.
namespace UserFileRekeyers {

/// Re-keys the user records to the new PC value: 0, or an error.
using Users = std::function<int(const QByteArray& newValue)>;
/// Re-keys the security questions to the current PC value; false on failure.
using Questions = std::function<bool()>;

void Set(Users users, Questions questions);
/// A file that exists while nobody can re-key it fails the import, so that nothing is left unreadable.
int RekeyUsers(const QByteArray& newValue);
bool RekeyQuestions();

} // namespace UserFileRekeyers
