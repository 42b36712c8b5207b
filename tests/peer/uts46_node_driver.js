// SPDX-License-Identifier: MIT
// The Node side of the UTS #46 comparison: reads domain names as JSON strings, one a line,
// and answers each with url.domainToASCII and url.domainToUnicode of it as two lists of
// hexadecimal code points ("61 2E 62"), separated by a tab.
'use strict';
const url = require('node:url');
const fs = require('node:fs');

const hex = (text) => Array.from(text, (c) => c.codePointAt(0).toString(16)).join(' ');
const lines = fs.readFileSync(0, 'utf8').split('\n').filter((line) => line !== '');
const answers = lines.map((line) => {
  const name = JSON.parse(line);
  return `${hex(url.domainToASCII(name))}\t${hex(url.domainToUnicode(name))}\n`;
});
process.stdout.write(answers.join(''));
