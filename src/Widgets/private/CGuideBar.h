#pragma once

#include "Widgets/CBottomGuide.h"

#include <QPushButton>

class QButtonGroup;
class QHBoxLayout;
class QPropertyAnimation;
struct CGuideBarForm;

/// One step button of the guide bar: a numbered circle and the step's label over a background picture. Only the
/// current step's button is checkable, which gives it the accent colours.
class CGuideButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CGuideButton(QWidget* parent);

    void setBtnInfo(int step, const QString& label, const QPixmap& background);
    void setStepNum(int step);
    int stepNum() const;
    void setBackground(const QPixmap& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    int m_step = 0;
    QPixmap m_background;
};

/// The bar of step buttons that slides in from the right edge of its parent. With more than five steps it shows
/// five at a time between two arrows. GUI thread only.
class CGuideBar : public QWidget
{
    Q_OBJECT
public:
    CGuideBar(const QList<tagGuideBtn>& steps, QWidget* parent);
    ~CGuideBar() override;

    /// Slides in at the anchor's height, with the step marked as current.
    void showBar(const QPoint& anchor, int step);
    /// Does nothing when the bar already is, or is going, that way.
    void slideBar(bool in);
    /// The step numbers of the buttons now shown.
    QVector<int> VisibleSteps() const;

signals:
    void sgnBtnClicked(int step);
    void sgnHideClicked();

public slots:
    void onBtnPreClicked();
    void onBtnNextClicked();
    void onHideBtnClicked();
    void onBtnGroupClicked(QAbstractButton* button);
    void onAnimFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshBtns();
    void showBtnWindow(int first);
    void updateArrowBtns();
    void updateBarPos();
    QPushButton* MakeArrow(const char* picture);

    std::unique_ptr<CGuideBarForm> m_form;
    QList<CGuideButton*> m_buttons;
    QList<CGuideButton*> m_visible;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    int m_currentStep = 0;
    QButtonGroup* m_group;
    QPropertyAnimation* m_slide;
    QPoint m_anchor;
    int m_parentHeight = 0;
    bool m_shown = false;
};
