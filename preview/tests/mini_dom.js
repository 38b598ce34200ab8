// A test-only XML reader that builds the few DOM features the model reads (documentElement,
// childNodes, nodeType, tagName, getAttribute, textContent), so the model's tests run in Node
// without a package. It reads well-formed documents of the lip-sync document's shape.
'use strict';

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeEntities(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (whole, name) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
      return String.fromCodePoint(code);
    }
    if (!(name in ENTITIES)) throw new Error(`unknown entity ${whole}`);
    return ENTITIES[name];
  });
}

class Element {
  constructor(tagName, attributes) {
    this.nodeType = 1;
    this.tagName = tagName;
    this.attributes = attributes;
    this.childNodes = [];
  }
  getAttribute(name) {
    return Object.prototype.hasOwnProperty.call(this.attributes, name) ? this.attributes[name] : null;
  }
  get textContent() {
    return this.childNodes.map((node) => node.textContent).join('');
  }
}

function parseXml(text) {
  const top = { childNodes: [] };
  const stack = [top];
  const tag = /<(\/?)([^\s/>]+)((?:\s+[^\s=]+\s*=\s*(?:"[^"]*"|'[^']*'))*)\s*(\/?)>/y;
  const attribute = /([^\s=]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g;
  let at = 0;
  while (at < text.length) {
    const lt = text.indexOf('<', at);
    const end = lt < 0 ? text.length : lt;
    if (end > at) {
      stack[stack.length - 1].childNodes.push({ nodeType: 3, textContent: decodeEntities(text.slice(at, end)) });
    }
    if (lt < 0) break;
    tag.lastIndex = lt;
    const m = tag.exec(text);
    if (!m) throw new Error(`not a tag at ${lt}: ${text.slice(lt, lt + 40)}`);
    at = tag.lastIndex;
    if (m[1] === '/') {
      const open = stack.pop();
      if (open.tagName !== m[2]) throw new Error(`</${m[2]}> closes <${open.tagName}>`);
      continue;
    }
    const attributes = {};
    for (const a of m[3].matchAll(attribute)) attributes[a[1]] = decodeEntities(a[2] ?? a[3]);
    const element = new Element(m[2], attributes);
    stack[stack.length - 1].childNodes.push(element);
    if (m[4] !== '/') stack.push(element);
  }
  if (stack.length !== 1) throw new Error('unclosed element');
  return { documentElement: top.childNodes.find((node) => node.nodeType === 1) || null };
}

module.exports = { parseXml };
