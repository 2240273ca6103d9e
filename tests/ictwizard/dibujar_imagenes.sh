#!/usr/bin/env bash
# Draws Certavo's pictures into suite/KVR_CRTV/Imagenes (our own simple drawings).
# Run from the source folder: ./tests/ictwizard/dibujar_imagenes.sh
set -euo pipefail
cd "$(dirname "$0")/../../suite/KVR_CRTV"
. ../herramientas/dibujos.sh
F=DejaVu-Sans-Bold
R=Imagenes
mkdir -p "$R/Principal"
badge() { # size colour letter out
  local s=$1 c=$2 l=$3 o=$4
  convert -size "${s}x${s}" xc:none -fill "$c" -stroke '#404040' -strokewidth 1 \
    -draw "circle $(( s / 2 )),$(( s / 2 )) $(( s / 2 )),1" \
    -fill white -stroke none -font $F -pointsize $(( s * 6 / 10 )) -gravity center \
    -annotate +0+0 "$l" "$o"
}
# The main window's image list, by index (menus, tool bar, shared dialogs).
letras=(' ' 'X' ' ' ' ' 'P' ' ' 'S' 'D' 'C' ' ' 'V' '_' '?' 'i' ' ' ' ' ' ' ' ' ' ' ' ' 'W' 'Q' ' ' ' ' ' ' 'W' 'N' 'F')
colores=('#909090' '#B03030' '#909090' '#909090' '#505050' '#909090' '#802020' '#3060B0' '#308040' '#909090' \
         '#C07020' '#606060' '#D0A000' '#606060' '#909090' '#909090' '#909090' '#909090' '#909090' '#909090' \
         '#2080C0' '#2080C0' '#909090' '#909090' '#909090' '#2050A0' '#308030' '#A04080')
for i in $(seq 0 27); do badge 16 "${colores[$i]}" "${letras[$i]}" "$(printf '%s/Principal/%02d.png' $R $i)"; done
# The configuration dialog's pages: installer, company, logo.
dibujo_instalador 16 "$R/Principal/17.png"
dibujo_empresa 16 "$R/Principal/18.png"
dibujo_logotipo 16 "$R/Principal/19.png"
# The download's wait window and LOG picker.
dibujo_conexion 32 "$R/Espera.png"
dibujo_logs 32 "$R/LOGs.png"
# Accept, cancel and warning for the shared dialogs.
convert -size 16x16 xc:none -stroke '#208020' -strokewidth 3 -fill none -draw "polyline 3,8 7,12 13,3" "$R/Principal/14.png"
convert -size 16x16 xc:none -stroke '#C02020' -strokewidth 3 -draw "line 4,4 12,12" -draw "line 12,4 4,12" "$R/Principal/15.png"
convert -size 16x16 xc:none -fill '#F0C000' -stroke '#603000' -strokewidth 1 -draw "polygon 8,1 15,14 1,14" \
  -fill black -stroke none -font $F -pointsize 10 -gravity center -annotate +0+2 '!' "$R/Principal/16.png"
# The port picture.
convert -size 16x16 xc:none -fill '#505050' -draw "roundrectangle 1,4 14,11 2,2" \
  -fill '#E0E0E0' -draw "rectangle 3,6 12,9" "$R/Principal/08.png"
# The tool bar's end picture and the about box comments.
convert -size 80x23 xc:none -fill '#9F2F2F' -draw "roundrectangle 1,1 78,21 6,6" \
  -fill white -font $F -pointsize 13 -gravity center -annotate +0+0 'Certavo' "$R/Barra.png"
badge 16 '#3080C0' 'i' "$R/Comentarios.png"
# The measurement window's picture while no outlet is selected: a meter and a building.
convert -size 377x241 gradient:'#FFFFFF-#D8D8E8' \
  -fill '#C0C8D8' -stroke '#505060' -strokewidth 2 -draw "rectangle 40,60 150,220" \
  -fill '#F0F0F0' -stroke none \
  -draw "rectangle 55,75 75,95" -draw "rectangle 115,75 135,95" -draw "rectangle 55,115 75,135" \
  -draw "rectangle 115,115 135,135" -draw "rectangle 55,155 75,175" -draw "rectangle 115,155 135,175" \
  -stroke '#404040' -strokewidth 3 -draw "line 95,60 95,25" -strokewidth 2 -draw "line 75,30 115,30" -draw "line 80,40 110,40" \
  -fill '#9F2F2F' -stroke '#502020' -strokewidth 2 -draw "roundrectangle 210,80 330,190 10,10" \
  -fill '#C8F0C8' -stroke none -draw "rectangle 225,95 315,140" \
  -stroke '#207020' -strokewidth 1 -fill none -draw "polyline 228,135 243,126 258,132 273,105 288,128 303,118 312,130" \
  -fill '#F0C000' -stroke none -draw "circle 240,165 240,157" -draw "circle 300,165 300,157" \
  "$R/Medidor.png"
# No time stamps: the same drawing gives the same file.
find "$R" -name '*.png' -exec mogrify -define png:exclude-chunk=date,time,tIME {} +
