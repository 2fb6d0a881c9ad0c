#include "RealPlayCtrl/Panels/OptionWidgetManage.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class OptionPanels : public testing::Test
{
protected:
    OptionPanels()
    {
        auto* layout = new QVBoxLayout(&m_container);
        for (int i = 0; i < 3; ++i) {
            m_buttons[i] = new QPushButton(QStringLiteral("button %1").arg(i + 1), &m_container);
            m_buttons[i]->setObjectName(QStringLiteral("button %1").arg(i + 1));
            m_buttons[i]->setCheckable(true);
            m_panels[i] = new QWidget(&m_container);
            m_panels[i]->setObjectName(QStringLiteral("panel %1").arg(i + 1));
            layout->addWidget(m_buttons[i]);
            layout->addWidget(m_panels[i]);
            EXPECT_EQ(m_manager.AddPair(m_buttons[i], m_panels[i]), 0);
        }
        m_container.show();
    }

    QStringList Stack() const
    {
        QStringList names;
        QLayout* layout = m_container.layout();
        for (int i = 0; i < layout->count(); ++i)
            names << layout->itemAt(i)->widget()->objectName();
        return names;
    }

    QWidget m_container;
    QPushButton* m_buttons[3];
    QWidget* m_panels[3];
    OptionWidgetManage m_manager;
};

} // namespace

TEST_F(OptionPanels, ClosedSectionsArePartedAndAnOpenOneShowsItsPanel)
{
    m_manager.Reset();
    EXPECT_EQ(Stack(), (QStringList{"button 1", "separator", "button 2", "separator", "button 3", "blank"}));
    EXPECT_TRUE(m_panels[1]->isHidden());

    QTest::mouseClick(m_buttons[1], Qt::LeftButton);
    EXPECT_EQ(Stack(), (QStringList{"button 1", "separator", "button 2", "panel 2", "button 3", "blank"}));
    EXPECT_FALSE(m_panels[1]->isHidden());
    EXPECT_EQ(m_container.findChildren<QWidget*>("separator").size(), 1);

    QTest::mouseClick(m_buttons[1], Qt::LeftButton);
    m_buttons[2]->hide();
    m_manager.Reset();
    m_manager.Reset();
    EXPECT_EQ(Stack(), (QStringList{"button 1", "separator", "button 2", "blank"}));
    EXPECT_TRUE(m_panels[2]->isHidden());
    EXPECT_EQ(m_container.findChildren<QWidget*>("separator").size(), 1);
    EXPECT_EQ(m_container.findChildren<QWidget*>("blank").size(), 1);
}

TEST_F(OptionPanels, RefusedPairsAndForeignWidgets)
{
    QWidget noLayout;
    QPushButton orphan;
    QPushButton withoutLayout(&noLayout);
    QWidget panel;
    EXPECT_EQ(m_manager.AddPair(m_buttons[0], &panel), -1);
    EXPECT_EQ(m_manager.AddPair(&orphan, &panel), -1);
    EXPECT_EQ(m_manager.AddPair(&withoutLayout, &panel), -1);
    EXPECT_EQ(m_manager.AddPair(nullptr, &panel), -1);

    auto* label = new QLabel("caption", &m_container);
    label->setObjectName("label");
    m_container.layout()->addWidget(label);
    m_manager.Reset();
    EXPECT_FALSE(Stack().contains("label"));
    EXPECT_EQ(label->parentWidget(), &m_container);
}

TEST_F(OptionPanels, DeletedButtonsAndPanelsLeaveTheStack)
{
    m_buttons[1]->setChecked(true);
    delete m_buttons[2];
    delete m_panels[1];
    m_manager.Reset();
    EXPECT_EQ(Stack(), (QStringList{"button 1", "separator", "button 2", "blank"}));
}
