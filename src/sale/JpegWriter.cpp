#include "sale/JpegWriter.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

struct CompressorDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Compressor = std::unique_ptr<void, CompressorDeleter>;

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
using JpegBuffer = std::unique_ptr<unsigned char, BufferDeleter>;

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

// TurboJPEG 2 always writes a JFIF header with an aspect ratio of 1:1 and no unit; the density
// we want lives in that header, so it is filled in after encoding. The header follows the
// start-of-image marker directly: FF D8 FF E0 00 10 "JFIF" 00, version (2), unit (1),
// X density (2), Y density (2), thumbnail size (2).
void setJfifDensity(QByteArray& jpeg, int dotsPerInch) {
    static const char header[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF";
    constexpr int headerLength = sizeof header; // with the terminating zero, which JFIF has too
    constexpr int unitOffset = headerLength + 2;
    if (jpeg.size() < unitOffset + 5 || std::memcmp(jpeg.constData(), header, headerLength) != 0)
        fail(QStringLiteral("Koder JPEG nie zapisał nagłówka JFIF"));
    jpeg[unitOffset] = 1; // dots per inch
    for (int offset : {unitOffset + 1, unitOffset + 3}) {
        jpeg[offset] = static_cast<char>(dotsPerInch >> 8);
        jpeg[offset + 1] = static_cast<char>(dotsPerInch & 0xFF);
    }
}

} // namespace

JpegWriter::JpegWriter(int quality, int dotsPerInch)
    : quality(quality)
    , dotsPerInch(dotsPerInch) {}

QByteArray JpegWriter::encode(const QImage& image) const {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_RGB32);
    // RGB32 keeps each pixel as one 32-bit 0xffRRGGBB word, so its byte order follows the CPU.
    const int pixelFormat =
        grey ? TJPF_GRAY : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB);
    const int subsampling = grey ? TJSAMP_GRAY : TJSAMP_420;

    const Compressor compressor(tjInitCompress());
    if (!compressor)
        fail(QStringLiteral("Nie udało się uruchomić kodera JPEG: %1")
                 .arg(QString::fromLocal8Bit(tjGetErrorStr2(nullptr))));
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(compressor.get(), source.constBits(), source.width(),
                                   static_cast<int>(source.bytesPerLine()), source.height(),
                                   pixelFormat, &output, &size, subsampling, quality, 0);
    const JpegBuffer buffer(output);
    if (result != 0)
        fail(QStringLiteral("Nie udało się zakodować obrazu JPEG: %1")
                 .arg(QString::fromLocal8Bit(tjGetErrorStr2(compressor.get()))));

    QByteArray jpeg(reinterpret_cast<const char*>(buffer.get()), static_cast<qsizetype>(size));
    setJfifDensity(jpeg, dotsPerInch);
    return jpeg;
}
