// The browser host's input: native-messaging frames, cut from a stream that arrives in pieces of
// any size, and the JSON object each frame must hold.
#include "core/Json.h"
#include "platform/socket/FramedSocket.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    if (size < 1) {
        return 0;
    }
    // The first byte sets the size of the pieces the stream arrives in (1 to 256 bytes); the
    // cap is small so that the fuzzer reaches it.
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    constexpr quint32 kMax = 4096;
    FrameReader reader(kMax);
    QByteArray reframed;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        reader.append(stream.mid(at, piece));
        while (const std::optional<QByteArray> frame = reader.next()) {
            if (quint32(frame->size()) > kMax) {
                __builtin_trap();
            }
            reframed += encodeFrame(*frame);
            // As the app reads an answer: an object, its request id and its kind.
            const auto parsed = json::parseObject(*frame);
            if (const QJsonObject* object = std::get_if<QJsonObject>(&parsed)) {
                (void)json::integer(object->value(QStringLiteral("id")));
                (void)object->contains(QStringLiteral("keepalive"));
            }
        }
    }
    // The frames read are the stream's own frames, in order, less those above the cap.
    QByteArray expected;
    for (qsizetype at = 0; stream.size() - at >= qsizetype(sizeof(quint32));) {
        quint32 length = 0;
        std::memcpy(&length, stream.constData() + at, sizeof length);
        const qint64 end = qint64(at) + qint64(sizeof length) + qint64(length);
        if (length <= kMax && end <= stream.size()) {
            expected += stream.mid(at, qsizetype(end - at));
        }
        if (end >= stream.size()) {
            break;
        }
        at = qsizetype(end);
    }
    if (reframed != expected) {
        __builtin_trap();
    }
    return 0;
}
