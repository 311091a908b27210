// SPDX-License-Identifier: MIT
// A drag source for tools/screenshots.sh: a small window that offers one file
// for dragging as a file manager does (its file:// address, copy or link).
// A press on the window starts the drag; when it ends, the action that the
// target took is printed: "copy", "link" or "ignore".
//
// Usage: dragsource FILE   (built and run by tools/screenshots.sh)

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class TDragSource final : public QWidget {
public:
    explicit TDragSource(const QString& File) : file_(QFileInfo(File).absoluteFilePath()) {
        setWindowTitle(QStringLiteral("dragsource"));
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
        auto* name = new QLabel(QFileInfo(file_).fileName(), this);
        auto* row = new QHBoxLayout(this);
        row->addWidget(icon);
        row->addWidget(name, 1);
    }

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file_)});
        // On X11 exec returns once the drop is sent, while the target is still
        // to fetch the data: Qt deletes the drag when the target has finished.
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("%s\n", done == Qt::CopyAction   ? "copy"
                            : done == Qt::LinkAction ? "link"
                                                     : "ignore");
        std::fflush(stdout);
    }

private:
    QString file_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: dragsource FILE\n", stderr);
        return 2;
    }
    TDragSource source(args.at(1));
    source.show();
    return QApplication::exec();
}
