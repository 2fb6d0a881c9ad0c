#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class QIvsRuleParser;
class QPainter;

/// Draws the object boxes of a parsed IVS rule record over a picture, mapping the 0..8192 rule space onto the
/// target rectangle. GUI thread.
class QIvsRuleDraw
{
public:
    static constexpr int kRuleSpace = 8192;

    QIvsRuleDraw();
    virtual ~QIvsRuleDraw();

    void Draw(QIvsRuleParser* parser, QPainter* painter, QRect target);
    /// The detection lines, with direction bars and arrows; no paint path calls it, so they are not shown.
    void DrawLines(QPainter* painter);

    /// A rule-space point in target pixels.
    QPoint Map(QPoint point) const;
    /// A rule-space rectangle with inclusive corners in target pixels.
    QRect Map(const QRect& rect) const;

private:
    QIvsRuleParser* m_parser = nullptr;
    int m_alarmType = 300;
    int m_left = 0;
    int m_top = 0;
    int m_width = kRuleSpace;
    int m_height = kRuleSpace;
};

/// One picture cell of the IVS albums: a placeholder centred on grey or a picture stretched over the widget, the
/// object boxes of its rule file on request, a green frame while selected. Reports clicks with its index. GUI thread.
class QIvsPicWidget : public QWidget
{
    Q_OBJECT

public:
    enum DisplayMode
    {
        Centred = 0,
        Stretched = 1
    };

    explicit QIvsPicWidget(QWidget* parent = nullptr);
    ~QIvsPicWidget() override;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetPath(QString rulePath, QString picturePath);
    QString GetRulePath() const { return m_rulePath; }
    QString GetPicPath() const { return m_picPath; }
    /// Shows the picture at once; with `showRule` the boxes of the rule file are drawn over it.
    void SetImage(QImage image, int displayMode, bool showRule);
    /// The rule record of the widget's rule file, read elsewhere already, for the overlay to draw from.
    void SetParsedRule(const QIvsRuleParser& rule);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_selected; }
    const QImage& Image() const { return m_image; }

signals:
    void sgnClicked(int index);
    void sgnDblClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = -1;
    QString m_rulePath;
    QString m_picPath;
    QImage m_image;
    int m_displayMode = Centred;
    bool m_showRule = false;
    bool m_selected = false;
    std::unique_ptr<QIvsRuleParser> m_parser;
    std::unique_ptr<QIvsRuleDraw> m_overlay;
    /// The rule file that the parser holds, so that a picture shown again is not parsed again.
    QString m_parsedPath;
};
