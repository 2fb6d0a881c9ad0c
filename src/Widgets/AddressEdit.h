#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"

#include <QPointer>
#include <QVector>

class QLabel;

namespace Ambrel {

/// One part of an address editor: it hands the focus on to its neighbours while the user types. GUI thread only.
class AMBREL_EXPORT AddressPartEdit : public VeskGUI::VeskLineEdit
{
    Q_OBJECT
public:
    /// While off, changes of the text neither move the focus nor correct the text.
    void setDealTextEditEnable(bool on);
    /// Receives the focus on Backspace in an empty part (and on Left, where arrows move). Not owned.
    void set_front_edit(QLineEdit* edit);
    /// Receives the focus when this part is full or its separator is typed (and on Right, where arrows move).
    void set_nexttab_edit(QLineEdit* edit);

protected:
    /// `separator` hands the focus on from a part that holds text; `arrowsMove` lets Left and Right step between
    /// parts.
    AddressPartEdit(Qt::Key separator, bool arrowsMove, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    /// Runs for every change of the text, typed or set, while dealing is on.
    virtual void React(const QString& text) = 0;
    bool HasNext() const;
    /// Focuses the next part with its text selected.
    void FocusNext();

private slots:
    void text_edited(const QString& text);

private:
    const Qt::Key m_separator;
    const bool m_arrowsMove;
    QPointer<QLineEdit> m_next;
    QPointer<QLineEdit> m_previous;
    bool m_dealing = true;
};

/// A read-and-write address made of parts laid side by side over a line edit, with a separator label between each
/// two. The editor's own text stays empty; text() joins the parts. GUI thread only.
class AMBREL_EXPORT AddressEdit : public VeskGUI::VeskLineEdit
{
    Q_OBJECT
public:
    /// Fills the parts from the pieces between separators, unchecked; missing pieces empty a part, extra ones are
    /// dropped. Emits textchanged for each part that changes, and never textedited.
    void settext(const QString& address);
    /// The parts' texts joined by the separator, whatever they hold.
    QString text() const;
    void clearText();

signals:
    /// The whole address, after any change of any part.
    void textchanged(const QString& address);
    /// The whole address, after a change that the user typed.
    void textedited(const QString& address);

protected:
    struct Layout
    {
        QChar separator;
        int partWidth;
        int height;
        QVector<int> separatorX; ///< one per gap between parts
    };

    explicit AddressEdit(QWidget* parent);
    /// Places the parts, which have this editor as parent, links them and connects them.
    void Assemble(const QVector<AddressPartEdit*>& parts, const Layout& layout);

private slots:
    void textchangedslot(const QString&);
    void texteditedslot(const QString&);

private:
    QVector<AddressPartEdit*> m_parts;
    QVector<QLabel*> m_separators;
    QChar m_separator;
};

} // namespace Ambrel
