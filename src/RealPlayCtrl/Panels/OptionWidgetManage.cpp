#include "RealPlayCtrl/Panels/OptionWidgetManage.h"

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

const QString kSeparatorName = QStringLiteral("separator");
const QString kBlankName = QStringLiteral("blank");
constexpr int kSeparatorHeight = 2;

} // namespace

OptionWidgetManage::OptionWidgetManage(QObject* parent)
    : QObject(parent)
{}

int OptionWidgetManage::AddPair(QAbstractButton* button, QWidget* panel)
{
    if (!button || !panel || !button->parentWidget() || !button->parentWidget()->layout() ||
        m_mapPanel.contains(button))
        return -1;
    if (!m_pContainer) {
        m_pContainer = button->parentWidget();
        connect(m_pContainer, &QObject::destroyed, this, [this] { m_pContainer = nullptr; });
    }
    m_mapPanel.insert(button, panel);
    m_listButton.append(button);
    connect(button, &QAbstractButton::clicked, this, &OptionWidgetManage::OnReset);
    // The screen owns these and may delete them first; a re-lay must not touch them then.
    connect(button, &QObject::destroyed, this, [this, button] {
        m_listButton.removeAll(button);
        m_mapPanel.remove(button);
    });
    connect(panel, &QObject::destroyed, this, [this, panel] {
        for (auto entry = m_mapPanel.begin(); entry != m_mapPanel.end(); ++entry) {
            if (entry.value() == panel)
                entry.value() = nullptr;
        }
    });
    return 0;
}

void OptionWidgetManage::Reset()
{
    OnReset();
}

void OptionWidgetManage::OnReset()
{
    if (m_listButton.isEmpty() || !m_pContainer)
        return;
    QLayout* layout = m_pContainer->layout();
    if (!layout)
        return;

    while (QLayoutItem* item = layout->takeAt(0)) {
        QWidget* widget = item->widget();
        if (widget && (widget->objectName() == kSeparatorName || widget->objectName() == kBlankName))
            delete widget;
        delete item;
    }

    QList<QWidget*> sequence;
    for (int i = 0; i < m_listButton.size(); ++i) {
        QAbstractButton* button = m_listButton[i];
        QWidget* panel = m_mapPanel.value(button);
        if (button->isHidden()) {
            if (panel)
                panel->hide();
            continue;
        }
        sequence.append(button);
        if (button->isChecked() && panel) {
            panel->show();
            sequence.append(panel);
            continue;
        }
        if (panel)
            panel->hide();
        const bool visibleLater = std::any_of(m_listButton.begin() + i + 1, m_listButton.end(),
                                              [](QAbstractButton* later) { return !later->isHidden(); });
        if (m_bSeparator && visibleLater) {
            auto* separator = new QWidget(m_pContainer);
            separator->setObjectName(kSeparatorName);
            separator->setFixedHeight(kSeparatorHeight);
            sequence.append(separator);
        }
    }
    auto* blank = new QWidget(m_pContainer);
    blank->setObjectName(kBlankName);
    blank->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    sequence.append(blank);

    for (QWidget* widget : qAsConst(sequence))
        layout->addWidget(widget);
}
