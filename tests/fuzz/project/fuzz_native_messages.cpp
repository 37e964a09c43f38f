// The browser host's input: native-messaging frames, cut from a stream that arrives in pieces of
// any size, and the JSON object each frame must hold.
#include "core/Json.h"
#include "platform/socket/FramedSocket.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>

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
    for (qsizetype at = 0; at < stream.size() && !reader.overflowed(); at += piece) {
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
    // The frames read are the stream's own bytes, in order.
    if (!stream.startsWith(reframed)) {
        __builtin_trap();
    }
    return 0;
}
