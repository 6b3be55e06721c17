// scripts/web.sh on a port that is in use says so in one line and exits 2, before it installs or
// builds anything and without claiming that the page is there.
import {spawnSync} from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import * as t from './support.mjs';

const script = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'scripts', 'web.sh');
const server = http.createServer((req, res) => res.end());
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const port = server.address().port;
// Bounded: a web.sh that went on to build or serve would otherwise run until the runner's timeout.
const r = spawnSync('bash', [script, String(port)], {encoding: 'utf8', timeout: 20000});
server.close();
const said = (r.stdout + r.stderr).split('\n').filter(line => line);
t.check(
  r.status === 2,
  `web.sh on the busy port ${port} exited with ${r.status} (${r.signal || 'no signal'}), not 2`,
);
t.check(
  said.length === 1 && said[0].includes(String(port)) && /in use/.test(said[0]),
  `web.sh did not say in one line that port ${port} is in use: ${said.join(' | ')}`,
);
t.check(!said.some(line => /The page is at/.test(line)), 'web.sh claimed the page is at the busy port');
await t.finish('busy port');
