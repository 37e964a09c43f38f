# Writes the Chromium family's manifest.json from the shared one (cmake -DINPUT=… -DOUTPUT=… -P):
# the same extension without the keys only Firefox reads, which Chromium lists as warnings on
# its extensions page.
file(READ "${INPUT}" manifest)
string(JSON manifest REMOVE "${manifest}" background scripts)
string(JSON manifest REMOVE "${manifest}" browser_specific_settings)
file(WRITE "${OUTPUT}" "${manifest}\n")
