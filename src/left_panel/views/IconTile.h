#pragma once

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A rounded square of `color` with corners of `radius`, and `letter` (may be empty) centred on it
// in `font` and `letterColor`, placed as a centred text item would be. Drawn as one image node:
// the picture is rendered once per look and size and shared by every tile that shows it, so a
// list of hundreds of lettered tiles paints a handful of pictures.
class IconTile : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QString letter READ letter WRITE setLetter NOTIFY lookChanged)
    Q_PROPERTY(QColor letterColor READ letterColor WRITE setLetterColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)

public:
    explicit IconTile(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QString letter() const { return m_letter; }
    void setLetter(const QString& letter);
    QColor letterColor() const { return m_letterColor; }
    void setLetterColor(const QColor& color);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);

    // The picture of a tile `size` points large at `dpr` device pixels per point (shared).
    QImage picture(QSizeF size, qreal dpr) const;

signals:
    void lookChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    template<typename T>
    void change(T& field, const T& value);

    QColor m_color = Qt::white;
    qreal m_radius = 0;
    QString m_letter;
    QColor m_letterColor = Qt::black;
    QFont m_font;
    // The look or size changed since the node last took its picture.
    bool m_newPicture = true;
};

} // namespace brenlux
