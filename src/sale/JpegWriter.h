#pragma once

#include <QByteArray>
#include <QImage>

// Saves images as JPEG files with libjpeg-turbo: a fixed quality and a resolution recorded in
// the file's JFIF header, so that a printed page comes out at its real size. A colour image
// (RGB32) is stored in colour, a Grayscale8 image in grey; any other format is stored as RGB32.
class JpegWriter {
public:
    JpegWriter(int quality, int dotsPerInch);

    // The whole JPEG file in memory. Throws std::runtime_error when the encoder fails.
    QByteArray encode(const QImage& image) const;

private:
    int quality;
    int dotsPerInch;
};
