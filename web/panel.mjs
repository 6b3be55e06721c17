// The file panel: the current directory's files, each to download as it is or as a picture, to
// delete (with an undo); files added by the button or by dropping them; the samples brought back.
import {currentDrive, dosPath, onDriveChange, pathIn} from './drive.mjs';
import {importPictures, previewPng} from './import.mjs';

const PreviewScale = 8;

// A message under the panel, with a button for what can be taken back.
export function note(text, action) {
  const box = document.getElementById('note');
  box.textContent = text;
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.addEventListener('click', () => {
      button.remove();
      action.run();
    });
    box.append(' ', button);
  }
}

function refusal(e) {
  return 'the browser\'s storage refused it (' + e + ')';
}

// A download of bytes made at the click (bytes() may answer with a promise), not when the list was
// drawn; nothing when there are none.
function downloadLink(text, fileName, label, bytes) {
  const link = document.createElement('a');
  link.textContent = text;
  link.href = '#';
  link.setAttribute('aria-label', label);
  link.addEventListener('click', async e => {
    e.preventDefault();
    const data = await bytes();
    if (!data) return;
    const url = URL.createObjectURL(new Blob([data], {type: 'application/octet-stream'}));
    const save = document.createElement('a');
    save.href = url;
    save.download = fileName;
    save.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  });
  return link;
}

function showFiles() {
  const drive = currentDrive();
  if (!drive) return;
  const list = drive.list();
  document.getElementById('cwd').textContent = dosPath(list.dir);
  const body = document.querySelector('#files tbody');
  body.textContent = '';
  for (const file of list.files) {
    const row = body.insertRow();
    const stillThere = () => {
      const data = drive.read(file.path);
      if (!data) note(file.name + ' is no longer there.');
      return data;
    };
    row.insertCell().appendChild(downloadLink(file.name, file.name, 'Download ' + file.name, stillThere));
    const stem = file.name.replace(/\.[^.]*$/, '');
    const preview = downloadLink('PNG', stem + '.png', 'Download ' + file.name + ' as a picture', async () => {
      const data = stillThere();
      if (!data) return null;
      const png = await previewPng(data, PreviewScale);
      if (!png || !png.length) {
        note(file.name + ' holds no picture to show.');
        return null;
      }
      return png;
    });
    preview.className = 'preview';
    row.insertCell().appendChild(preview);
    const size = row.insertCell();
    size.textContent = String(file.size);
    size.className = 'size';
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.setAttribute('aria-label', 'Delete ' + file.name);
    remove.addEventListener('click', () => deleteFile(drive, file));
    row.insertCell().appendChild(remove);
  }
  const none = document.getElementById('no-files');
  none.textContent = 'No files here.';
  none.hidden = list.files.length > 0;
  document.querySelector('#files thead').hidden = list.files.length === 0;
}

function deleteFile(drive, file) {
  const data = drive.read(file.path);
  if (!data) return note(file.name + ' is no longer there.');
  drive.change([{path: file.path, bytes: null}]).then(() => {
    note(file.name + ' deleted.', {
      label: 'Undo',
      run: () => drive.change([{path: file.path, bytes: data}])
                     .then(() => note(file.name + ' is back.'),
                           e => note(file.name + ' could not be brought back: ' + refusal(e) + '.')),
    });
  }, e => note(file.name + ' could not be deleted: ' + e));
}

async function addFiles(files) {
  const drive = currentDrive();
  if (!drive) return note('Start a program first.');
  const list = drive.list();
  const dropped = await Promise.all(Array.from(files, async file => ({
    name: file.name, bytes: new Uint8Array(await file.arrayBuffer()),
  })));
  const result = await importPictures(dropped, list.files.map(f => f.name));
  const notes = [...result.notes];
  for (const file of result.stored) {
    try {
      await drive.change([{path: pathIn(list.dir, file.name), bytes: file.bytes}]);
      notes.push(file.name + ' added.');
    } catch (e) {
      notes.push(file.name + ' not added: ' + refusal(e) + '.');
    }
  }
  note(notes.join(' '));
}

// The samples the page came with, where they are missing from C:\ (a changed one stays as it is).
function restoreSamples() {
  const drive = currentDrive();
  if (!drive) return note('Start a program first.');
  const samples = drive.samples();
  const missing = Object.keys(samples).filter(name => !drive.read('/' + name));
  if (!missing.length) return note('The samples are all in C:\\.');
  drive.change(missing.map(name => ({path: '/' + name, bytes: samples[name]})))
      .then(() => note('Back in C:\\: ' + missing.join(', ') + '.'),
            e => note('The samples could not be brought back: ' + refusal(e) + '.'));
}

export function attachPanel() {
  onDriveChange(showFiles);
  const input = document.getElementById('add');
  input.addEventListener('change', () => {
    addFiles(input.files);
    input.value = '';
  });
  document.addEventListener('dragover', e => {
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
  });
  document.addEventListener('drop', e => {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) addFiles(e.dataTransfer.files);
  });
  document.getElementById('restore').addEventListener('click', restoreSamples);
}
