#include "VeskGUI/VeskMessageBox.h"

#include "VeskGUI/VeskSkin.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace VeskGUI {
namespace {

constexpr int kTextWidth = 300;

/// Wrapped text that would rather be kTextWidth wide. Only a wish: a box sized by its caller narrows it.
class MessageText : public QLabel
{
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const int width = std::max(kTextWidth, minimumSizeHint().width());
        return {width, heightForWidth(width)};
    }
};

} // namespace

VeskMessageBox::VeskMessageBox(const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : VeskCustomDialog(buttons, parent)
    , m_text(new MessageText(text))
{
    SetTitle(title);
    for (const StandardButton refusal : {Other, No, Cancel}) {
        if (buttons.testFlag(refusal))
            m_answer = refusal;
    }

    auto* icon = new QLabel;
    icon->setPixmap(VeskGUI::Picture(m_answer == NoButton ? "information.png" : "question.png", "VeskGUI"));
    // Messages quote device and file names, which must not be read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);

    auto* row = new QHBoxLayout(GetCentralWidget());
    row->setContentsMargins(20, 20, 20, 16);
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

VeskMessageBox::StandardButton VeskMessageBox::ShowInformation(QWidget* parent, const QString& title,
                                                               const QString& text, StandardButtons buttons)
{
    // On the heap, because the parent may delete it inside exec().
    const QPointer<VeskMessageBox> box = new VeskMessageBox(title, text, buttons, parent);
    const StandardButton refusal = box->GetClickBtn();
    box->exec();
    const StandardButton answer = box ? box->GetClickBtn() : refusal;
    delete box;
    return answer;
}

QString VeskMessageBox::GetText() const
{
    return m_text->text();
}

VeskMessageBox::StandardButton VeskMessageBox::GetClickBtn() const
{
    return m_answer;
}

void VeskMessageBox::OnButtonClicked(StandardButton button)
{
    m_answer = button;
    done(button == Ok || button == Yes ? Accepted : Rejected);
}

} // namespace VeskGUI
