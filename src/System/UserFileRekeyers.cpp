#include "System/UserFileRekeyers.h"

#include <utility>

namespace UserFileRekeyers {
namespace {

constexpr int kNoRekeyer = -1;

Users& UsersRekeyer()
{
    static Users rekeyer;
    return rekeyer;
}

Questions& QuestionsRekeyer()
{
    static Questions rekeyer;
    return rekeyer;
}

} // namespace

void Set(Users users, Questions questions)
{
    UsersRekeyer() = std::move(users);
    QuestionsRekeyer() = std::move(questions);
}

int RekeyUsers(const QByteArray& newValue)
{
    return UsersRekeyer() ? UsersRekeyer()(newValue) : kNoRekeyer;
}

bool RekeyQuestions()
{
    return QuestionsRekeyer() && QuestionsRekeyer()();
}

} // namespace UserFileRekeyers
