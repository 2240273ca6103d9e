#!/usr/bin/env bash
# Draws Trazeo's pictures (our own simple drawings) into suite/KVR_TZ/Imagenes.
# Picture NN of an image list is <list>/NN.png. Run again after changing one.
set -euo pipefail
cd "$(dirname "$0")/../KVR_TZ/Imagenes"
. ../../herramientas/dibujos.sh
F=DejaVu-Sans-Bold
badge() { # size colour letter out
  local s=$1 c=$2 l=$3 o=$4
  convert -size "${s}x${s}" xc:none -fill "$c" -stroke '#404040' -strokewidth 1 \
    -draw "circle $(( s / 2 )),$(( s / 2 )) $(( s / 2 )),1" \
    -fill white -stroke none -font $F -pointsize $(( s * 6 / 10 )) -gravity center \
    -annotate +0+0 "$l" "$o"
}
mkdir -p ImageList1 Lista_Aceptar Lista_Cancelar Lista_ImagenesT Lista_About Lista_Excel Lista_Imprimir \
  Lista_Descargar Lista_Triangulos Lista_Rombos
# Menu and tool-bar pictures by index.
i=0
for insignia in '#3060B0 A' '#606060 C' '#308040 G' '#308040 G' '#505050 I' '#207040 X' '#B03030 S' \
            '#7040A0 P' '#308080 C' '#C07020 D' '#2080C0 V' '#2080C0 _' '#D0A000 ?' '#606060 i'; do
  set -- $insignia
  badge 16 "$1" "$2" "ImageList1/$(printf %02d $i).png"
  i=$(( i + 1 ))
done
while [ $i -lt 17 ]; do
  convert -size 16x16 xc:none "ImageList1/$(printf %02d $i).png"; i=$(( i + 1 ))
done
# The configuration dialog's pages: installer, company, logo.
dibujo_instalador 16 ImageList1/17.png
dibujo_empresa 16 ImageList1/18.png
dibujo_logotipo 16 ImageList1/19.png
badge 16 '#2080C0' 'W' ImageList1/20.png
badge 16 '#2080C0' 'I' ImageList1/21.png
badge 16 '#308040' '✓' Lista_Aceptar/00.png
badge 16 '#B03030' '✗' Lista_Cancelar/00.png
badge 16 '#207040' 'X' Lista_Excel/00.png
badge 16 '#505050' 'I' Lista_Imprimir/00.png
badge 16 '#C07020' 'D' Lista_Descargar/00.png
for k in 0 1 2; do badge 42 '#3060B0' 'T' "Lista_ImagenesT/0$k.png"; done
convert -size 42x42 xc:none -fill '#F0C000' -stroke '#603000' -strokewidth 2 \
  -draw "polygon 21,2 40,38 2,38" -fill black -stroke none -font $F -pointsize 24 \
  -gravity center -annotate +0+4 '!' Lista_ImagenesT/03.png
# The port dialog's picture: a 16 x 16 serial connector at the cell's top left,
# the rest see-through, since the dialog gives it a 16 x 16 place beside the list.
convert -size 42x42 xc:none -fill '#505050' -draw "roundrectangle 1,4 14,11 2,2" \
  -fill '#E0E0E0' -draw "rectangle 3,6 12,9" Lista_ImagenesT/04.png
dibujo_conexion 42 Lista_ImagenesT/05.png   # the download's wait window
convert -size 373x390 gradient:'#E8F0F8'-'#6080B0' -fill '#203050' -font $F -pointsize 40 \
  -gravity north -annotate +0+90 'Trazeo' Lista_About/00.png
# Plot symbols: a rhombus and a triangle pointing down, yellow on see-through.
convert -size 12x18 xc:none -fill '#FFFF00' -stroke '#000000' -draw "polygon 6,0 11,9 6,17 0,9" Lista_Rombos/00.png
convert -size 12x9 xc:none -fill '#FFFF00' -stroke '#000000' -draw "polygon 0,0 11,0 6,8" Lista_Triangulos/00.png
# Shown while a LOG is selected.
convert -size 741x400 gradient:'#F4F4F4'-'#C8D4E4' -fill '#506080' -font $F -pointsize 36 \
  -gravity center -annotate +0+0 'TZEO' -quality 85 LOG.jpg
convert -size 120x26 xc:none -fill '#203050' -font $F -pointsize 16 -gravity center -annotate +0+0 'KVR Trazeo' Barra.png
convert -size 100x35 xc:none -fill '#203050' -font $F -pointsize 14 -gravity center -annotate +0+0 'KVR' Comentarios.png
