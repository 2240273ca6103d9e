#!/usr/bin/env bash
# Draws the suite's pictures and icons (our own simple drawings) into suite/.
# Run again after changing a drawing: ./suite/herramientas/dibujar.sh
set -euo pipefail
cd "$(dirname "$0")/.."
F=DejaVu-Sans-Bold
R=root/Imagenes
mkdir -p "$R/Puerto" "$R/ImageList1" "$R/ListaIconos_T" "$R/Lista_Aceptar" "$R/Lista_Cancelar" Comun KVR_CRTV KVR_TZ

# A round badge with a letter, for menu pictures, buttons and icons.
badge() { # size colour letter out
  local s=$1 c=$2 l=$3 o=$4 r=$(( $1 / 2 - 1 ))
  convert -size "${s}x${s}" xc:none -fill "$c" -stroke '#404040' -strokewidth 1 \
    -draw "circle $(( s / 2 )),$(( s / 2 )) $(( s / 2 )),1" \
    -fill white -stroke none -font $F -pointsize $(( s * 6 / 10 )) -gravity center \
    -annotate +0+0 "$l" "$o"
}

# Launcher menu and page pictures, by index of its image list.
badge 16 '#B03030' 'X' "$R/ImageList1/00.png"   # Salir
badge 16 '#3060B0' 'D' "$R/ImageList1/01.png"   # datos personales
badge 16 '#308040' 'P' "$R/ImageList1/02.png"   # puerto
badge 16 '#2080C0' 'W' "$R/ImageList1/03.png"   # web
badge 16 '#2080C0' 'I' "$R/ImageList1/04.png"   # web del servicio
badge 16 '#C07020' 'E' "$R/ImageList1/05.png"   # página empresa
badge 16 '#7040A0' 'I' "$R/ImageList1/06.png"   # página instalador
badge 16 '#208080' 'L' "$R/ImageList1/07.png"   # página logo
badge 16 '#606060' 'i' "$R/ImageList1/08.png"   # acerca de
badge 16 '#D0A000' '?' "$R/ImageList1/09.png"   # ayuda
convert -size 20x20 xc:none -fill '#F0C000' -stroke '#603000' -strokewidth 1 \
  -draw "polygon 10,1 19,18 1,18" -fill black -stroke none -font $F -pointsize 12 \
  -gravity center -annotate +0+2 '!' "$R/ImageList1/10.png"   # aviso

# The four launch buttons: Volmark, Trazeo, Kesprit, Certavo.
badge 24 '#2F7F3F' 'V' "$R/ListaIconos_T/00.png"
badge 24 '#2F5FAF' 'T' "$R/ListaIconos_T/01.png"
badge 24 '#AF6F1F' 'K' "$R/ListaIconos_T/02.png"
badge 24 '#9F2F2F' 'C' "$R/ListaIconos_T/03.png"

# Accept and cancel glyphs.
convert -size 30x20 xc:none -stroke '#208020' -strokewidth 3 -fill none \
  -draw "polyline 8,10 13,15 22,4" "$R/Lista_Aceptar/00.png"
convert -size 20x20 xc:none -stroke '#C02020' -strokewidth 3 \
  -draw "line 5,5 15,15" -draw "line 15,5 5,15" "$R/Lista_Cancelar/00.png"

# Small pictures: tool-bar strip end, port list, about comments.
badge 16 '#F39A30' 'K' "$R/BarraHerramientas.png"
convert -size 16x16 xc:none -fill '#505050' -draw "roundrectangle 1,4 14,11 2,2" \
  -fill '#E0E0E0' -draw "rectangle 3,6 12,9" "$R/Puerto/00.png"
badge 16 '#3080C0' 'i' "$R/Comentarios.png"

# A field-strength meter on a mast: the launcher's background picture.
convert -size 233x153 gradient:'#FFFFFF-#BFD9F0' \
  -stroke '#404040' -strokewidth 3 -draw "line 70,140 70,40" \
  -strokewidth 2 -draw "line 40,50 100,50" -draw "line 48,62 92,62" -draw "line 56,74 84,74" \
  -fill '#2F5FAF' -stroke '#203050' -draw "roundrectangle 125,55 205,125 8,8" \
  -fill '#C8F0C8' -stroke none -draw "rectangle 135,65 195,95" \
  -stroke '#207020' -strokewidth 1 -fill none -draw "polyline 137,90 147,84 157,88 167,70 177,86 187,80 193,88" \
  -fill '#F0C000' -stroke none -draw "circle 145,110 145,104" -draw "circle 175,110 175,104" \
  -quality 90 "$R/IMAGEN_1.jpg"

# Splash and about pictures.
splash() { # w h title out
  convert -size "$1x$2" gradient:'#2F5FAF-#0F1F3F' \
    -fill '#A3D9F3' -stroke none -draw "rectangle 0,$(( $2 - 70 )) $1,$(( $2 - 64 ))" \
    -fill '#E8E8E8' -draw "rectangle 0,$(( $2 - 64 )) $1,$2" \
    -fill white -font $F -pointsize 40 -gravity north -annotate +0+120 "$3" \
    -font DejaVu-Sans -pointsize 16 -annotate +0+175 "Medidas ICT" \
    -stroke '#F3D9A3' -strokewidth 2 -fill none \
    -draw "polyline 60,280 100,250 140,270 180,220 220,260 260,240 300,265 340,250" \
    -type TrueColor "BMP3:$4"
}
splash 401 399 'KVR Dalvero' "$R/Splash.bmp"
about() { # title out: the texts of the box go on the light lower part
  convert -size 373x236 gradient:'#2F5FAF-#0F1F3F' \
    -fill white -font $F -pointsize 34 -gravity north -annotate +0+70 "$1" \
    -stroke '#F3D9A3' -strokewidth 2 -fill none \
    -draw "polyline 50,200 90,170 130,190 170,140 210,180 250,160 290,185 320,170" \
    -size 373x154 xc:'#E8E8E8' -append \
    -fill '#A3D9F3' -stroke none -draw "rectangle 0,236 373,241" \
    -type TrueColor "BMP3:$2"
}
about 'KVR Dalvero' "$R/About.bmp"
splash 401 399 'Certavo' KVR_CRTV/Splash.bmp
about 'Certavo' KVR_CRTV/About.bmp
splash 401 399 'Trazeo' KVR_TZ/Splash.bmp

# Program icons.
ico() { # colour letter out
  badge 48 "$1" "$2" /tmp/kvr-ico48.png
  badge 32 "$1" "$2" /tmp/kvr-ico32.png
  badge 16 "$1" "$2" /tmp/kvr-ico16.png
  convert /tmp/kvr-ico16.png /tmp/kvr-ico32.png /tmp/kvr-ico48.png "$3"
  rm -f /tmp/kvr-ico16.png /tmp/kvr-ico32.png /tmp/kvr-ico48.png
}
ico '#2F5FAF' 'K' root/Icono_KVR.ico
ico '#9F2F2F' 'C' KVR_CRTV/Icono_Certavo.ico
ico '#2F7F3F' 'T' KVR_TZ/Icono_Trazeo.ico

# The placeholder report logo: a 24-bit Windows bitmap.
convert -size 180x124 xc:white -stroke '#2F5FAF' -strokewidth 4 -fill none \
  -draw "roundrectangle 4,4 175,119 12,12" -stroke none -fill '#2F5FAF' \
  -font $F -pointsize 26 -gravity center -annotate +0-12 'SU LOGO' \
  -fill '#808080' -font DejaVu-Sans -pointsize 12 -annotate +0+22 'Empresa instaladora' \
  -type TrueColor "BMP3:Comun/ArchivoLOGO.BMP"

# No time stamps in the PNG files, so that drawing again changes nothing.
find root -name '*.png' -exec mogrify -define png:exclude-chunk=date,time,tIME {} +
