# Drawings shared by the programs' picture scripts (sourced, ImageMagick). Each
# is drawn on a 64x64 canvas and scaled to the size asked for.
# usage: dibujo_<name> size out

_escala() { # size out: reads the 64x64 drawing on stdin
  convert png:- -filter Lanczos -resize "$1x$1" -define png:exclude-chunk=date,time,tIME "PNG32:$2"
}

# The company page: an office building with windows and a door.
dibujo_empresa() {
  convert -size 64x64 xc:none \
    -fill '#5B7DB8' -stroke '#1F3560' -strokewidth 3 -draw "rectangle 12,6 52,61" \
    -fill '#DDEBFA' -stroke none \
    -draw "rectangle 18,12 27,21" -draw "rectangle 37,12 46,21" \
    -draw "rectangle 18,28 27,37" -draw "rectangle 37,28 46,37" \
    -fill '#1F3560' -draw "rectangle 26,45 38,61" png:- | _escala "$1" "$2"
}

# The installer page: a worker in a yellow hard hat.
dibujo_instalador() {
  convert -size 64x64 xc:none \
    -fill '#2F5FAF' -stroke '#1F3560' -strokewidth 3 -draw "roundrectangle 10,40 54,63 12,12" \
    -fill '#F2C9A0' -stroke '#7A5030' -draw "circle 32,27 32,13" \
    -fill '#F0C000' -stroke '#806000' -draw "path 'M 12,22 A 20,18 0 0 1 52,22 Z'" \
    -draw "rectangle 8,21 56,25" png:- | _escala "$1" "$2"
}

# The logo page: a framed picture, a landscape under the sun.
dibujo_logotipo() {
  convert -size 64x64 xc:none \
    -fill white -stroke '#404040' -strokewidth 3 -draw "rectangle 4,8 59,55" \
    -fill '#A8D0F8' -stroke none -draw "rectangle 9,13 54,50" \
    -fill '#3C9A3C' -draw "polygon 9,50 24,28 34,40 42,32 54,50" \
    -fill '#F0B000' -draw "circle 44,21 44,15" png:- | _escala "$1" "$2"
}

# Talking to the meter: the meter with its screen, its cable going to a plug.
dibujo_conexion() {
  convert -size 64x64 xc:none \
    -fill '#9F2F2F' -stroke '#502020' -strokewidth 3 -draw "roundrectangle 4,6 40,58 6,6" \
    -fill '#C8F0C8' -stroke none -draw "rectangle 10,12 34,30" \
    -stroke '#207020' -strokewidth 2 -fill none -draw "polyline 11,27 16,22 20,25 25,15 29,24 33,20" \
    -fill '#F0C000' -stroke none -draw "circle 15,44 15,39" -draw "circle 29,44 29,39" \
    -stroke '#303030' -strokewidth 3 -fill none -draw "path 'M 40,32 C 52,32 50,52 56,52'" \
    -fill '#505050' -stroke '#202020' -strokewidth 2 -draw "rectangle 50,44 62,60" png:- | _escala "$1" "$2"
}

# The LOG picker: the meter's LOG list going down to the PC.
dibujo_logs() {
  convert -size 64x64 xc:none \
    -fill white -stroke '#404040' -strokewidth 3 -draw "rectangle 6,4 42,58" \
    -stroke '#2F5FAF' -strokewidth 4 \
    -draw "line 12,14 36,14" -draw "line 12,25 36,25" -draw "line 12,36 36,36" -draw "line 12,47 30,47" \
    -fill '#308040' -stroke '#1C5028' -strokewidth 2 \
    -draw "polygon 44,30 58,30 58,44 63,44 51,60 39,44 44,44" png:- | _escala "$1" "$2"
}
