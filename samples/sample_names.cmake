# The bundled sample pictures, one grid-text file each (samples/NAME.txt); the build makes NAME.KTP and
# NAME.ICO of each, in upper case. The web page embeds the same list.
set(KTP_SAMPLE_NAMES appel bloem boog boom hart huis maan paddo pijl ruit schaak sleutel ster vis zon)
