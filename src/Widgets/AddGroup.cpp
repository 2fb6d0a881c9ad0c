/*
 * Holds one table row of dialog texts and name rules per kind of item; the constructor picks the
 * row by type and hands it to the setters of the base dialog.
 */
#include "Widgets/AddGroup.h"

namespace {

constexpr QSize kDialogSize(400, 130);

struct NameRule
{
    const char* pattern;
    int maxLength;
};
constexpr NameRule kLatinName{R"(^[a-zA-Z0-9._!@()\[\]{};',=+&^%~`\- ]*$)", 31};
constexpr NameRule kFileName{R"([^\\/:*?"\<\>|]*)", 20};

// The texts are only marked for translation here; the constructor translates them with
// QObject::tr, whose context must match the one in the marks.
struct Kind
{
    const char* title;
    const char* prompt;
    NameRule rule;
};

/// Indexed by Group_Type_e.
constexpr Kind kKinds[] = {
    {QT_TRANSLATE_NOOP("QObject", "New Group"), QT_TRANSLATE_NOOP("QObject", "Please input the group name!"),
     kLatinName},
    {QT_TRANSLATE_NOOP("QObject", "New Region"), QT_TRANSLATE_NOOP("QObject", "Please input the region name!"),
     kLatinName},
    {QT_TRANSLATE_NOOP("QObject", "New Department"), QT_TRANSLATE_NOOP("QObject", "Please input the department name!"),
     kFileName},
    {QT_TRANSLATE_NOOP("QObject", "New Group"), QT_TRANSLATE_NOOP("QObject", "Please input the organization name!"),
     kFileName},
};
constexpr Kind kUnknownKind{kKinds[GroupType_Group].title, "", kLatinName};

} // namespace

AddGroup::AddGroup(QWidget* parent, Group_Type_e type)
    : ZelAddGroup(parent)
{
    // The cast turns a negative type into a huge number, so one comparison refuses both -1 and 4.
    const Kind& kind = static_cast<size_t>(type) < std::size(kKinds) ? kKinds[type] : kUnknownKind;
    resize(kDialogSize);
    SetToolTip(QObject::tr(kind.prompt));
    SetTitle(QObject::tr(kind.title));
    SetNameRegExp(QRegExp(kind.rule.pattern));
    SetMaxLen(kind.rule.maxLength);
}
