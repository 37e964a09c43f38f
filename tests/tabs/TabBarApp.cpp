// A window with three tabs for the accessibility reader's tests. It prints "ready" once shown and
// "current <index>" (from 0) whenever another tab comes to the front, one line each.

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTabWidget tabs;
    tabs.setWindowTitle(QStringLiteral("Tab bar app"));
    for (const char* title : {"Alpha", "Beta", "Gamma"}) {
        tabs.addTab(new QLabel(QString::fromLatin1(title)), QString::fromLatin1(title));
    }
    QObject::connect(&tabs, &QTabWidget::currentChanged, [&out](int index) {
        out << "current " << index << Qt::endl;
    });
    tabs.resize(480, 320);
    tabs.show();
    out << "ready" << Qt::endl;
    return app.exec();
}
