// Two PNG pictures compared pixel by pixel, decoded by the browser itself (no
// picture library to install): how many pixels are within `tolerance` (0–255)
// on every channel. Pictures of different sizes compare as entirely different.
export async function comparePictures(context, pngA, pngB, tolerance) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ({ a, b, tolerance }) => {
      const decode = async (base64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${base64}`;
        await img.decode();
        const canvas = document.createElement('canvas');
        canvas.width = img.width;
        canvas.height = img.height;
        const ctx = canvas.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return ctx.getImageData(0, 0, img.width, img.height);
      };
      const [x, y] = await Promise.all([decode(a), decode(b)]);
      const total = Math.max(x.width * x.height, y.width * y.height);
      if (x.width !== y.width || x.height !== y.height) return { close: 0, total };
      let close = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        if (Math.abs(x.data[i] - y.data[i]) <= tolerance && Math.abs(x.data[i + 1] - y.data[i + 1]) <= tolerance &&
            Math.abs(x.data[i + 2] - y.data[i + 2]) <= tolerance) ++close;
      }
      return { close, total };
    }, { a: pngA.toString('base64'), b: pngB.toString('base64'), tolerance });
  } finally {
    await page.close();
  }
}
