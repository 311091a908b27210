// SPDX-License-Identifier: MIT
// The application icon that the window hands to the title bar and task bar:
// every size built in, each drawn at its own size in 24-bit colour, and all of
// them the same picture.

#include <QIcon>
#include <QImage>
#include <QTest>
#include <cstdlib>

#include "app/AppIcon.h"

namespace {
QString ResourceName(int Size) {
    return QStringLiteral(":/icons/shodovac-%1.png").arg(Size);
}

/// The mean difference of two images of one size, per channel, 0 to 255.
double MeanDifference(const QImage& A, const QImage& B) {
    const QImage a = A.convertToFormat(QImage::Format_RGB32);
    const QImage b = B.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}
}  // namespace

class TAppIconTest : public QObject {
    Q_OBJECT

private slots:
    void EverySizeOffered() {
        QList<QSize> expected;
        for (const int size : ApplicationIconSizes) expected.append(QSize(size, size));
        QCOMPARE(ApplicationIcon().availableSizes(), expected);
    }

    void DrawnAtItsSize_data() {
        QTest::addColumn<int>("size");
        for (const int size : ApplicationIconSizes)
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }

    // The picture that the icon gives at a size is the file drawn for it, not
    // another size scaled.
    void DrawnAtItsSize() {
        QFETCH(int, size);
        const QImage drawn(ResourceName(size));
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn.size(), QSize(size, size));
        QVERIFY(!drawn.hasAlphaChannel());
        QCOMPARE(drawn.depth(), 32);  // Qt's RGB32 for a 24-bit PNG
        const QImage given = ApplicationIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(given.convertToFormat(QImage::Format_RGB32),
                 drawn.convertToFormat(QImage::Format_RGB32));
    }

    // Each size from 32 px up, set beside the largest scaled down to it, differs
    // only where its edges are moved onto whole pixels (4.6 at 48 px, the most):
    // a size redrawn by hand, or left behind when the others were redrawn,
    // differs far more. The 16 px picture is left out: it is drawn with fewer,
    // thicker lines and a larger tick on purpose.
    void SamePictureAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : ApplicationIconSizes)
            if (size >= 32) QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
    }
    void SamePictureAtEverySize() {
        QFETCH(int, size);
        const QImage largest(ResourceName(ApplicationIconSizes.back()));
        const QImage scaled =
            largest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = MeanDifference(QImage(ResourceName(size)), scaled);
        qInfo("mean difference from the largest scaled down: %.2f", difference);
        QVERIFY(difference < 8.0);
        // The measure tells pictures apart: the same one mirrored is far off.
        QVERIFY(MeanDifference(QImage(ResourceName(size)).mirrored(true, false), scaled) > 24.0);
    }
};

QTEST_MAIN(TAppIconTest)
#include "AppIconTest.moc"
