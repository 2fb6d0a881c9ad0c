/*
 * Builds an address field out of several small line edits with separator labels between them, and
 * presents them as one text. Assemble has to run first: it places the parts, links each with its
 * neighbours and forwards their signals. Keys move the focus along these links, while a part's
 * text changes go to React as long as m_dealing is on. settext splits an address over the parts
 * and text joins them again, both with the separator that Assemble stored.
 */
#include "Widgets/AddressEdit.h"

#include "UICommonMdl/Skin.h"

#include <QKeyEvent>
#include <QLabel>

namespace Ambrel {
namespace {

constexpr char kSeparatorSheet[] = "color:#eeeeee;";
constexpr int kSeparatorWidth = 6;
constexpr int kSeparatorInset = 1;

QString SeparatorSheet()
{
    // The pale separator would vanish on the light skin's white field.
    using namespace UICommonMdl;
    return Skin::IsLight() ? QString("color:%1;").arg(Skin::Color("text").name()) : QString(kSeparatorSheet);
}

void Focus(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

AddressPartEdit::AddressPartEdit(Qt::Key separator, bool arrowsMove, QWidget* parent)
    : VeskLineEdit(parent)
    , m_separator(separator)
    , m_arrowsMove(arrowsMove)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setFrame(false); // the editor around the parts draws the one frame
    // Typing raises both signals and setText only textChanged, so one keystroke can reach
    // text_edited twice.
    connect(this, &QLineEdit::textEdited, this, &AddressPartEdit::text_edited);
    connect(this, &QLineEdit::textChanged, this, &AddressPartEdit::text_edited);
}

void AddressPartEdit::setDealTextEditEnable(bool on)
{
    m_dealing = on;
}

void AddressPartEdit::set_front_edit(QLineEdit* edit)
{
    m_previous = edit;
}

void AddressPartEdit::set_nexttab_edit(QLineEdit* edit)
{
    m_next = edit;
}

void AddressPartEdit::keyPressEvent(QKeyEvent* event)
{
    // Taken before the base class handles the key: in a part holding 7, the first Backspace only
    // deletes it and the second goes back.
    const bool empty = QLineEdit::text().isEmpty();
    // An empty part or selected text keeps the focus, so a separator typed right after a jump does
    // not skip a part.
    if (event->key() == m_separator && !empty && !hasSelectedText() && m_next)
        Focus(m_next);
    else if (event->key() == Qt::Key_Backspace && empty && m_previous)
        m_previous->setFocus();
    else if (m_arrowsMove && event->key() == Qt::Key_Left && m_previous)
        m_previous->setFocus();
    else if (m_arrowsMove && event->key() == Qt::Key_Right && m_next)
        m_next->setFocus();
    // The separator itself is refused by the validator; arrows then only move this part's cursor.
    VeskLineEdit::keyPressEvent(event);
}

void AddressPartEdit::focusInEvent(QFocusEvent* event)
{
    // With the whole text selected, the next character typed replaces it.
    selectAll();
    VeskLineEdit::focusInEvent(event);
}

bool AddressPartEdit::HasNext() const
{
    return m_next;
}

void AddressPartEdit::FocusNext()
{
    if (m_next)
        Focus(m_next);
}

void AddressPartEdit::text_edited(const QString& text)
{
    if (m_dealing)
        React(text);
}

AddressEdit::AddressEdit(QWidget* parent)
    : VeskLineEdit(parent)
{}

void AddressEdit::Assemble(const QVector<AddressPartEdit*>& parts, const Layout& layout)
{
    m_parts = parts;
    m_separator = layout.separator;
    // Made after the parts, so that they lie above them.
    for (int x : layout.separatorX) {
        auto* label = new QLabel(layout.separator, this);
        label->setStyleSheet(SeparatorSheet());
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setGeometry(x, kSeparatorInset, kSeparatorWidth, layout.height - 2 * kSeparatorInset);
        m_separators.append(label);
    }
    for (int index = 0; index < parts.size(); ++index) {
        AddressPartEdit* part = parts[index];
        part->setGeometry(index * layout.partWidth, 0, layout.partWidth, layout.height);
        if (index > 0)
            setTabOrder(parts[index - 1], part);
        // Past the end, value gives a null pointer, so the last part has no next one. The first
        // part becomes its own previous one, so going back from it leaves the focus there.
        part->set_nexttab_edit(parts.value(index + 1));
        part->set_front_edit(parts[qMax(index - 1, 0)]);
    }
    for (AddressPartEdit* part : parts)
        connect(part, &QLineEdit::textChanged, this, &AddressEdit::textchangedslot);
    for (AddressPartEdit* part : parts)
        connect(part, &QLineEdit::textEdited, this, &AddressEdit::texteditedslot);
}

void AddressEdit::settext(const QString& address)
{
    // Empty pieces keep their place: with "." as separator, 10..3.4 empties the second part
    // instead of moving 3 into it.
    const QStringList pieces = address.split(m_separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (AddressPartEdit* part : qAsConst(m_parts))
        part->setDealTextEditEnable(false);
    for (int index = 0; index < m_parts.size(); ++index)
        m_parts[index]->setText(pieces.value(index));
    for (AddressPartEdit* part : qAsConst(m_parts))
        part->setDealTextEditEnable(true);
}

QString AddressEdit::text() const
{
    QStringList texts;
    for (const AddressPartEdit* part : m_parts)
        texts.append(part->QLineEdit::text());
    // Empty parts still count: four of them give three separators, not an empty text.
    return texts.join(m_separator);
}

void AddressEdit::clearText()
{
    // Unlike settext, this leaves m_dealing alone, so while it is on React also gets the emptied
    // text.
    for (AddressPartEdit* part : qAsConst(m_parts))
        part->clear();
}

void AddressEdit::textchangedslot(const QString&)
{
    emit textchanged(text());
}

void AddressEdit::texteditedslot(const QString&)
{
    emit textedited(text());
}

} // namespace Ambrel
