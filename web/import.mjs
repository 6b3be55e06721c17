// Files brought to the page, made into files the programs take; and a picture of a file as a PNG.
// For now it takes the programs' own formats as they are, under a name DOS can hold.

const MaxBytes = 64 * 1024;

// The programs see only names DOS can hold: at most eight characters, a dot and three.
function dosName(name) {
  const dot = name.lastIndexOf('.');
  const stem = (dot < 0 ? name : name.slice(0, dot)).replace(/[^A-Za-z0-9_\-]/g, '').slice(0, 8);
  const extension = dot < 0 ? '' : name.slice(dot + 1).replace(/[^A-Za-z0-9_\-]/g, '').slice(0, 3);
  return (stem || 'FILE') + (extension ? '.' + extension : '');
}

// files: [{name, bytes}]; taken: the names already in the directory. A name that matches one of them
// without regard to case replaces that file, as DOS does.
export async function importPictures(files, taken) {
  const stored = [], notes = [];
  for (const file of files) {
    if (!/\.(ktp|ico)$/i.test(file.name)) {
      notes.push(file.name + ': only .ktp and .ico files are added.');
      continue;
    }
    if (file.bytes.length > MaxBytes) {
      notes.push(file.name + ': ' + file.bytes.length + ' bytes is far more than a picture of 32 x 32.');
      continue;
    }
    let name = dosName(file.name);
    for (const existing of taken)
      if (existing.toUpperCase() === name.toUpperCase()) name = existing;
    if (name !== file.name) notes.push(file.name + ' is stored as ' + name + '.');
    stored.push({name, bytes: file.bytes});
  }
  return {stored, notes};
}

// No picture yet: null, as for bytes that are no picture.
export async function previewPng() {
  return null;
}
