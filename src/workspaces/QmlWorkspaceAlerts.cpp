#include "workspaces/QmlWorkspaceAlerts.h"

#include "core/SignalEmission.h"
#include "panels/ForcedAppearance.h"

#include <QEvent>

#include <cmath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace brenlux {

void WorkspaceAlertQuestion::finish(WorkspaceAlertAnswer given)
{
    if (isFinished) {
        return;
    }
    isFinished = true;
    answer = std::move(given);
    if (window) {
        window->removeEventFilter(this);
        window->hide();
    }
    emit finished();
}

void WorkspaceAlertQuestion::take(int button, const QString& fieldText, bool suppressed)
{
    finish({button == 0 ? WorkspaceAlertAnswer::Button::first : WorkspaceAlertAnswer::Button::second, fieldText,
            suppressed});
}

bool WorkspaceAlertQuestion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && window && watched == window.get()) {
        finish({});
    }
    return QObject::eventFilter(watched, event);
}

QmlWorkspaceAlerts::QmlWorkspaceAlerts(QQmlEngine& engine)
    : m_engine(&engine)
{
}

QmlWorkspaceAlerts::~QmlWorkspaceAlerts() = default;

std::shared_ptr<WorkspaceAlertQuestion> QmlWorkspaceAlerts::makeQuestion(const WorkspaceAlert& alert, QWindow* parent)
{
    auto question = std::make_shared<WorkspaceAlertQuestion>();
    if (!m_engine) {
        question->isFinished = true;
        return question;
    }
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Brenlux/Ui/KitAlert.qml")));
    auto* content = qobject_cast<QQuickItem*>(component.createWithInitialProperties({
        {QStringLiteral("message"), alert.message},
        {QStringLiteral("informativeText"), alert.informativeText},
        {QStringLiteral("firstButton"), alert.firstButton},
        {QStringLiteral("firstIsDestructive"), alert.firstIsDestructive},
        {QStringLiteral("secondButton"), alert.secondButton},
        {QStringLiteral("hasField"), alert.fieldText.has_value()},
        {QStringLiteral("fieldText"), alert.fieldText.value_or(QString())},
        {QStringLiteral("suppressionTitle"), alert.suppressionTitle.value_or(QString())},
    }));
    if (content == nullptr) {
        qWarning("The question window could not be made: %s", qPrintable(component.errorString()));
        question->isFinished = true;
        return question;
    }
    question->window = std::make_unique<QQuickWindow>();
    QQuickWindow& window = *question->window;
    window.setFlags(Qt::Dialog);
    window.setTitle(alert.message);
    forceDarkAppearance(window);
    content->setParentItem(window.contentItem());
    content->setParent(window.contentItem());
    // The texts wrap at the content's width; the window then takes the content's height.
    content->setWidth(content->implicitWidth());
    const auto fit = [content, &window] {
        window.resize(int(content->width()), int(std::ceil(content->implicitHeight())));
        content->setHeight(window.height());
    };
    fit();
    QObject::connect(content, &QQuickItem::implicitHeightChanged, question.get(), fit);
    content->setFocus(true);
    if (parent != nullptr) {
        window.setTransientParent(parent);
        window.setModality(Qt::WindowModal);
        const QRect frame = parent->geometry();
        window.setPosition(frame.x() + (frame.width() - window.width()) / 2, frame.y() + 24);
    } else {
        window.setModality(Qt::ApplicationModal);
    }
    window.installEventFilter(question.get());
    QObject::connect(content, SIGNAL(answered(int,QString,bool)), question.get(), SLOT(take(int,QString,bool)));
    return question;
}

QCoro::Task<WorkspaceAlertAnswer> QmlWorkspaceAlerts::present(WorkspaceAlert alert, QWindow* parent)
{
    const std::shared_ptr<WorkspaceAlertQuestion> question = makeQuestion(alert, parent);
    if (question->isFinished) {
        co_return WorkspaceAlertAnswer {};
    }
    m_newest = question;
    if (parent != nullptr) {
        m_sheet = question;
    }
    question->window->show();
    question->window->raise();
    question->window->requestActivate();
    if (QQuickItem* content = question->window->contentItem()->childItems().value(0)) {
        QMetaObject::invokeMethod(content, "takeFocus");
    }
    auto finished = nextEmission(question.get(), &WorkspaceAlertQuestion::finished);
    co_await finished;
    co_return question->answer;
}

QCoro::Task<WorkspaceAlertAnswer> QmlWorkspaceAlerts::runModal(WorkspaceAlert alert)
{
    return present(std::move(alert), nullptr);
}

QCoro::Task<WorkspaceAlertAnswer> QmlWorkspaceAlerts::beginSheet(WorkspaceAlert alert, QWindow* window)
{
    return present(std::move(alert), window);
}

void QmlWorkspaceAlerts::endSheet()
{
    if (const auto sheet = m_sheet.lock()) {
        sheet->finish({});
    }
}

QQuickWindow* QmlWorkspaceAlerts::currentWindow() const
{
    const auto newest = m_newest.lock();
    return newest && !newest->isFinished ? newest->window.get() : nullptr;
}

} // namespace brenlux
