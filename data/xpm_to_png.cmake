# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Turns a pixel drawing (XPM) into a PNG that keeps its transparent pixels.
# Usage: cmake -DXPMTOPPM=... -DPNMTOPNG=... -DDRAWING=in.xpm -DOUTPUT=out.png
#        -P xpm_to_png.cmake
execute_process(COMMAND ${XPMTOPPM} --alphaout=${OUTPUT}.alpha.pgm ${DRAWING}
                OUTPUT_FILE ${OUTPUT}.ppm COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PNMTOPNG} -alpha=${OUTPUT}.alpha.pgm ${OUTPUT}.ppm
                OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.alpha.pgm ${OUTPUT}.ppm)
