#pragma once

#include <QLabel>

namespace Ambrel {

/// A label of fixed size that shows an animated picture of the skin and owns its movie().
class SkinAnimation : public QLabel
{
public:
    static constexpr char kLoading[] = "loading.gif";
    static constexpr char kFingerScan[] = "fingerScan.gif";

    /// The movie is not started.
    SkinAnimation(const QString& file, QWidget* parent);

    /// The opaque part of the first frame; empty when the skin lacks the picture.
    QRegion Shape() const;

private:
    QPixmap m_firstFrame;
};

} // namespace Ambrel
