// Renders the kit's gallery in both appearances to PNG files in the build folder
// (ui-gallery-light.png, ui-gallery-dark.png) for people to look at.
#include "QmlHarness.h"

#include "ui/Theme.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

QString outputFolder()
{
    const QString build = qEnvironmentVariable("BRENLUX_BUILD_DIR");
    return build.isEmpty() ? QDir::currentPath() : build;
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

} // namespace

TEST(Gallery, RendersEveryControlInBothAppearances)
{
    test::QmlHarness harness;
    QFile page(QStringLiteral(BRENLUX_KIT_GALLERY));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    QQuickItem* gallery = harness.load(QString::fromUtf8(page.readAll()), QSize(1180, 1400));
    ASSERT_TRUE(gallery) << harness.lastError().toStdString();
    harness.window()->resize(int(gallery->width()), int(gallery->height()));
    ASSERT_GT(gallery->height(), 600);

    QImage images[2];
    const Appearance appearances[2] = {Appearance::light, Appearance::dark};
    for (int i = 0; i < 2; ++i) {
        Theme::instance().setAppearance(appearances[i]);
        QCoreApplication::processEvents();
        images[i] = harness.grab();
        ASSERT_FALSE(images[i].isNull());
        EXPECT_EQ(images[i].size() / images[i].devicePixelRatio(), harness.window()->size());
        EXPECT_GT(distinctColours(images[i]), 100) << "the gallery looks empty";
        const QString path = outputFolder() + "/ui-gallery-" + toText(appearances[i]) + ".png";
        EXPECT_TRUE(images[i].save(path)) << path.toStdString();
    }
    Theme::instance().followSystem();

    // The background turns over: light in the light appearance, dark in the dark one.
    const QColor lightCorner = images[0].pixelColor(2, 2);
    const QColor darkCorner = images[1].pixelColor(2, 2);
    EXPECT_GT(lightCorner.lightness(), 200);
    EXPECT_LT(darkCorner.lightness(), 60);
    int differing = 0;
    for (int y = 0; y < images[0].height(); y += 4) {
        for (int x = 0; x < images[0].width(); x += 4) {
            differing += images[0].pixel(x, y) != images[1].pixel(x, y);
        }
    }
    EXPECT_GT(differing, images[0].width() * images[0].height() / 16 / 2);
}
